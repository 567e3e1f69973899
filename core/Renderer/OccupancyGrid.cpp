/*
 * Files scene nodes into cells by x-z position, so near neighbours are found without testing every
 * node. Init must run before nodes are filed. The grid owns no nodes and chains them through their
 * own single link, so a node may be filed only once between clears. The row bits mark rows that
 * were filled and let Remove and Clear skip the rest.
 */
#include "core/Renderer/OccupancyGrid.h"

#include "core/Renderer/Node.h"

#include <algorithm>

namespace tessel {

Node* OccupancyGrid::NextInCell(const Node* node)
{
    return node->nextInCell;
}

void OccupancyGrid::Init(float minX, float minZ, float maxX, float maxZ, float halfCell)
{
    const float cell = 2.0f * halfCell;
    // Rounds a partial cell up: a width of 100 with cells of 16 gives 6.25 + 0.99999, cut to 7,
    // while 96 gives 6.
    const int columns = static_cast<int>((maxX - minX) / cell + 0.99999f);
    const int rows = static_cast<int>((maxZ - minZ) / cell + 0.99999f);
    m_rows.assign(static_cast<size_t>(std::max(rows, 0)),
                  std::vector<Node*>(static_cast<size_t>(std::max(columns, 0)), nullptr));
    m_rowBits.assign(m_rows.size(), false);
    m_layout = math::GridLayout(minX, maxX, minZ, maxZ, RowCount(), ColumnCount());
    m_initialised = true;
}

bool OccupancyGrid::GetCell(const Node* node, int& row, int& column) const
{
    if (node == nullptr)
        return false;
    const math::Vector3& p = node->GetPosition();
    return m_layout.GetCell(p.x, p.z, row, column);
}

void OccupancyGrid::Insert(Node* node)
{
    int row = 0, column = 0;
    if (!GetCell(node, row, column))
        return;
    // Clear leaves old links in the nodes, so a stale one must go before this node becomes the
    // tail.
    node->nextInCell = nullptr;
    Node** link = &m_rows[row][column];
    while (*link != nullptr)
        link = &(*link)->nextInCell;
    *link = node;
    m_rowBits[row] = true;
}

void OccupancyGrid::Remove(const Node* node)
{
    if (node == nullptr)
        return;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (!m_rowBits[r])
            continue;
        for (Node*& head : m_rows[r]) {
            for (Node** link = &head; *link != nullptr; link = &(*link)->nextInCell) {
                if (*link == node) {
                    *link = node->nextInCell;
                    // The row's bit stays set; a marked row without nodes only costs a scan.
                    return;
                }
            }
        }
    }
}

void OccupancyGrid::Clear()
{
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (!m_rowBits[r])
            continue;
        std::fill(m_rows[r].begin(), m_rows[r].end(), nullptr);
        m_rowBits[r] = false;
    }
}

std::vector<Node*> OccupancyGrid::GetNeighbourCells(const Node* node) const
{
    std::vector<Node*> cells;
    GetNeighbourCells(node, cells);
    return cells;
}

void OccupancyGrid::GetNeighbourCells(const Node* node, std::vector<Node*>& cells) const
{
    cells.clear();
    int row = 0, column = 0;
    if (!GetCell(node, row, column))
        return;
    // Clamped at the edges: from cell (0, 0) only rows 0 to 1 and columns 0 to 1 are visited.
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, RowCount() - 1); ++r) {
        const auto& cellsOfRow = m_rows[r];
        const int last = static_cast<int>(cellsOfRow.size()) - 1;
        for (int c = std::max(column - 1, 0); c <= std::min(column + 1, last); ++c) {
            if (cellsOfRow[c] != nullptr)
                cells.push_back(cellsOfRow[c]);
        }
    }
}

}  // namespace tessel
