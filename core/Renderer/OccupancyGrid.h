#pragma once
// The game world's bucket grid of scene nodes over the x-z plane, refilled every frame.
// Each cell holds a chain of nodes linked through the nodes' next-in-cell field; the scene's
// collision pass takes its candidates from the cells around a node.
#include "core/Math/GridLayout.h"

#include <cstddef>
#include <vector>

namespace tessel {

class Node;

class OccupancyGrid {
public:
    // Sizes the grid to cells of 2 * halfCell over [minX, maxX) x [minZ, maxZ) and empties it.
    void Init(float minX, float minZ, float maxX, float maxZ, float halfCell);
    // Appends the node to the chain of its cell; a node outside the bounds is not filed.
    void Insert(Node* node);
    // Unlinks the node wherever it is filed (it may have moved since): a node whose owner is
    // deleted must not stay in a chain.
    void Remove(const Node* node);
    // Empties every cell of the rows touched since the last clear.
    void Clear();

    // The cell of the node's position: row from z, column from x. False outside the bounds.
    bool GetCell(const Node* node, int& row, int& column) const;
    // The non-empty cells of the 3 x 3 block around the node's cell (its own included); empty outside.
    std::vector<Node*> GetNeighbourCells(const Node* node) const;
    // The same into `cells` (emptied first), for callers that ask for every node of a frame.
    void GetNeighbourCells(const Node* node, std::vector<Node*>& cells) const;

    bool IsInitialised() const { return m_initialised; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const { return m_rows.empty() ? 0 : static_cast<int>(m_rows[0].size()); }
    // The first node of a cell's chain, null for an empty cell.
    Node* CellHead(int row, int column) const { return m_rows[row][column]; }

    // The bounds and cell counts.
    const math::GridLayout& GetLayout() const { return m_layout; }

    // Calls visit(node) for every node filed since the last clear, row by row.
    template <class Visit>
    void ForEachNode(Visit visit) const
    {
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            if (!m_rowBits[r])
                continue;
            for (Node* head : m_rows[r]) {
                for (Node* node = head; node != nullptr; node = NextInCell(node))
                    visit(node);
            }
        }
    }

private:
    static Node* NextInCell(const Node* node);

    std::vector<bool> m_rowBits;
    std::vector<std::vector<Node*>> m_rows;
    bool m_initialised = false;
    math::GridLayout m_layout;
};

}  // namespace tessel
