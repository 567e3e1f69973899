// Candidate collection from a triangle tree of 100,000 triangles: a downward pick ray and a unit-sized
// sphere, the two queries the terrain answers most often.
#include "core/Math/TriangleTree.h"
#include "core/Math/TriangleTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A 224 x 224 height field of quads (two triangles each) over 0..1000 on x and z.
std::vector<math::Triangle> Terrain(int cells)
{
    const float step = 1000.0f / static_cast<float>(cells);
    auto height = [](float x, float z) { return 10.0f * std::sin(x * 0.01f) * std::cos(z * 0.013f); };
    auto corner = [&](int i, int j) {
        const float x = static_cast<float>(i) * step, z = static_cast<float>(j) * step;
        return math::Vector3(x, height(x, z), z);
    };
    std::vector<math::Triangle> triangles;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            triangles.emplace_back(corner(i, j), corner(i, j + 1), corner(i + 1, j));
            triangles.emplace_back(corner(i + 1, j), corner(i, j + 1), corner(i + 1, j + 1));
        }
    return triangles;
}

const math::TriangleTreeNode& Tree()
{
    static const std::unique_ptr<math::TriangleTreeNode> root = math::TriangleTreeBuilder(16).Build(Terrain(224));
    return *root;
}

// Runs one query per iteration, the query shape sliding across the terrain diagonal.
template <typename SetShape>
void RunQueries(benchmark::State& state, int mode, SetShape setShape)
{
    const math::TriangleTreeNode& root = Tree();
    math::TriangleTree tree;
    float x = 0.0f;
    for (auto _ : state) {
        x = std::fmod(x + 37.3f, 1000.0f);
        tree.ClearResults();
        setShape(tree, x);
        tree.Query(&root, mode);
        benchmark::DoNotOptimize(tree.GetResults().data());
    }
}

void BM_TriangleTreeRayQuery(benchmark::State& state)
{
    RunQueries(state, math::TriangleTree::QUERY_RAY, [](math::TriangleTree& tree, float x) {
        tree.SetRay(math::Ray(math::Vector3(x, 100, 1000 - x), math::Vector3(0, -1, 0)));
    });
}
BENCHMARK(BM_TriangleTreeRayQuery);

void BM_TriangleTreeSphereQuery(benchmark::State& state)
{
    RunQueries(state, math::TriangleTree::QUERY_SPHERE, [](math::TriangleTree& tree, float x) {
        tree.SetSphere(math::Sphere(math::Vector3(x, 0, 1000 - x), 1.5f));
    });
}
BENCHMARK(BM_TriangleTreeSphereQuery);

void BM_TriangleTreeBuild(benchmark::State& state)
{
    const std::vector<math::Triangle> triangles = Terrain(224);
    for (auto _ : state)
        benchmark::DoNotOptimize(math::TriangleTreeBuilder(16).Build(triangles));
}
BENCHMARK(BM_TriangleTreeBuild)->Unit(benchmark::kMillisecond);

} // namespace
