#pragma once

#include "Capsule.h"
#include "Ray.h"
#include "Sphere.h"
#include "Triangle.h"
#include "TriangleTreeNode.h"

#include <vector>

// Collects the candidate triangles of a triangle tree for one query shape: every node whose bounding
// sphere passes the shape's test adds its triangles, and only such nodes have their children visited.
// The result is a superset of what can touch the shape; callers test the candidates exactly.
namespace math {

class TriangleTree {
public:
    enum QueryMode { QUERY_CAPSULE = 0, QUERY_RAY = 1, QUERY_SPHERE = 2, QUERY_ALL = 3 };

    void SetCapsule(const Capsule& capsule) { capsule_ = capsule; }
    // The ray's direction must be of unit length.
    void SetRay(const Ray& ray) { ray_ = ray; }
    void SetSphere(const Sphere& sphere) { sphere_ = sphere; }

    // Appends, in pre-order (node, left subtree, right subtree), the triangles of the passing nodes under
    // node. Nothing happens for a null node or an unknown mode. The results are not cleared first.
    void Query(const TriangleTreeNode* node, int mode);

    const std::vector<Triangle>& GetResults() const { return results_; }
    std::vector<Triangle>& GetResults() { return results_; }
    void ClearResults() { results_.clear(); }

private:
    bool Passes(const Sphere& bounds, int mode) const;

    Capsule capsule_;
    Ray ray_;
    Sphere sphere_;
    std::vector<Triangle> results_;
    // Nodes still to visit; kept between queries so a query allocates only when the tree is deeper than before.
    std::vector<const TriangleTreeNode*> pending_;
};

} // namespace math
