// computeConnections over many instance pairs (near-linear growth expected) and over one pair that
// holds many constraints (no worse than quadratic expected). AddOnly (grouping alone) and CopyOnly
// (a plain copy of the constraints) are baselines: CopyOnly shows how the machine's memory alone
// scales from 10k to 100k constraints.
//
// By default glibc keeps a small heap for reuse but hands large freed blocks back to the system, so
// a 10k run reuses pages a previous iteration touched while a 100k run faults in fresh ones each
// time. The benchmark asks the allocator to keep what is freed, so every size is measured the same
// way, with its memory already mapped; VYR_BENCH_RETURN_MEMORY=1 leaves the allocator's defaults.

#include <benchmark/benchmark.h>

#include <Eigen/Geometry>
#include <malloc.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "vyr_csts2connections/Constraints2Connections.h"

namespace {

using namespace vyr::csts2connections;
using G = ConstraintGeometry;
using C = Constraint;

struct Instance {
    std::vector<std::string> uids;
    Transform3 placement;
};

Instance randomInstance(const std::string& name, std::mt19937& random) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const Eigen::Quaterniond q = Eigen::Quaterniond(u(random), u(random), u(random), u(random)).normalized();
    return {{"asm", name},
            Transform3(Quaternion(q), Vector3(u(random) * 10, u(random) * 10, u(random) * 10))};
}

G geometry(G::Type type, const Instance& inst, const Vector3& world, const Vector3& axis) {
    const Vector3 local = inst.placement.inverseXformPoint(world);
    const Vector3 dir = inst.placement.inverseXformPoint(axis) - inst.placement.inverseXformPoint(Vector3());
    return G(type, inst.uids, inst.placement, local, dir);
}

C between(C::Type type, const char* name, G::Type kind, const Instance& a, const Instance& b,
          const Vector3& p, const Vector3& d, const Vector3& q) {
    return C(type, name, geometry(kind, a, p, d), geometry(kind, b, q, d));
}

// Five constraints per pair, in one of three patterns: a hinge with a duplicate and two redundant
// constraints, three planes with a duplicate and a redundant distance, and a ball with a plane.
void addPair(std::vector<C>& out, int index, std::mt19937& random) {
    const Instance a = randomInstance("part" + std::to_string(index) + "a", random);
    const Instance b = randomInstance("part" + std::to_string(index) + "b", random);
    const Vector3 p(1, 0.5, 0), z(0, 0, 1), x(1, 0, 0), y(0, 1, 0), top(0, 0, 2);
    switch (index % 3) {
        case 0:
            out.push_back(between(C::Concentric, "axis", G::Cylinder, a, b, p, z, p + z));
            out.push_back(between(C::Coincident, "face", G::Plane, a, b, top, z, top + x));
            out.push_back(between(C::Concentric, "axis again", G::Cylinder, a, b, p, z, p - z));
            out.push_back(between(C::Distance, "gap", G::Plane, a, b, p, z, p + z));
            out.push_back(between(C::Parallel, "par", G::Plane, a, b, top, z, top));
            break;
        case 1:
            out.push_back(between(C::Coincident, "f1", G::Plane, a, b, p, x, p + y));
            out.push_back(between(C::Coincident, "f2", G::Plane, a, b, p, y, p + z));
            out.push_back(between(C::Coincident, "f3", G::Plane, a, b, p, z, p + x));
            out.push_back(between(C::Coincident, "f1 again", G::Plane, a, b, p, x, p + z));
            out.push_back(between(C::Distance, "gap", G::Plane, a, b, p, z, p + z));
            break;
        default:
            out.push_back(between(C::Coincident, "ball", G::Point, a, b, p, z, p));
            out.push_back(between(C::Coincident, "face", G::Plane, a, b, top, z, top + x));
            out.push_back(between(C::Parallel, "par", G::Plane, a, b, top, z, top));
            out.push_back(between(C::Coincident, "ball again", G::Point, a, b, p, z, p));
            out.push_back(between(C::Distance, "gap", G::Plane, a, b, p, z, p + z));
            break;
    }
}

std::vector<C> manyPairs(int constraints) {
    std::mt19937 random(7);
    std::vector<C> out;
    for (int i = 0; out.size() < static_cast<std::size_t>(constraints); ++i) {
        addPair(out, i, random);
    }
    return out;
}

// One pair: plane coincidences and parallel-plane constraints with spread normals (none duplicate
// or redundant, so every comparison is made), with a pin whose rules compare against all of them.
std::vector<C> onePair(int constraints) {
    std::mt19937 random(11);
    const Instance a = randomInstance("a", random);
    const Instance b = randomInstance("b", random);
    std::vector<C> out;
    out.push_back(
        between(C::Coincident, "pin", G::Line, a, b, Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 3)));
    for (int i = 1; i < constraints; ++i) {
        const double t = 0.3 + 2.5 * i / constraints;
        const Vector3 n(std::cos(t), std::sin(t), 0.3);
        const Vector3 p(i * 0.01, 0, 0);
        out.push_back(between(i % 2 ? C::Coincident : C::Parallel, "c", G::Plane, a, b, p, n / n.norm(), p));
    }
    return out;
}

void run(benchmark::State& state, const std::vector<C>& constraints) {
    for (auto _ : state) {
        Constraints2Connections engine;
        for (const C& c : constraints) {
            engine.add(c);
        }
        engine.computeConnections();
        benchmark::DoNotOptimize(engine.getConnections().data());
    }
    state.counters["constraints"] = static_cast<double>(constraints.size());
}

void BM_AddOnly(benchmark::State& state) {
    const std::vector<C> constraints = manyPairs(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Constraints2Connections engine;
        for (const C& c : constraints) {
            engine.add(c);
        }
        benchmark::DoNotOptimize(&engine);
    }
}
void BM_CopyOnly(benchmark::State& state) {
    const std::vector<C> constraints = manyPairs(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<C> copy = constraints;
        benchmark::DoNotOptimize(copy.data());
    }
}
void BM_ManyPairs(benchmark::State& state) {
    run(state, manyPairs(static_cast<int>(state.range(0))));
}
void BM_OnePair(benchmark::State& state) {
    run(state, onePair(static_cast<int>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_AddOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyPairs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePair)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const char* returnMemory = std::getenv("VYR_BENCH_RETURN_MEMORY");
    if (returnMemory == nullptr || std::string(returnMemory) != "1") {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, INT_MAX);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
