// Time and memory of one export of a synthetic assembly: three levels of sub-assemblies over part
// instances, one distinct part model per hundred instances, geometry files off so that the walk
// itself is measured. Memory is the heap the export takes beyond what the session already holds
// (a counting allocator), reported as the peak during the export.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BenchFolder.h"
#include "HeapCounter.h"
#include "XMLExporter.h"
#include "creo/Session.h"

namespace {

// Root > level-1 sub-assemblies > level-2 sub-assemblies > parts, ten of each per level, so that
// an instance count of n has about n / 111 level-1 instances. The distinct models grow with n: one
// part model per hundred instances, and as many level-2 (level-1) models as it takes to place every
// part (level-2) model at least once, ten at the least.
struct SyntheticAssembly {
    creo::Session session;
    creo::Model* root = nullptr;

    explicit SyntheticAssembly(int instances) {
        const int partModels = instances / 100 > 0 ? instances / 100 : 1;
        const int rootComponents = instances / 111 > 0 ? instances / 111 : 1;
        const int level2Models = std::max(10, partModels / 10);
        const int level1Models = std::max(10, level2Models / 10);
        root = &session.addAssembly(L"ROOT");
        std::vector<creo::Model*> parts;
        for (int p = 0; p < partModels; ++p) {
            creo::Model& part = session.addPart(L"PART_" + std::to_wstring(p));
            creo::MassProperties mass;
            mass.mass = 1.0 + p;
            mass.centerOfGravity = {1, 2, 3};
            mass.inertia = {{{4, 0.1, 0.2}, {0.1, 5, 0.3}, {0.2, 0.3, 6}}};
            part.massProperties = mass;
            part.appearance = creo::Appearance{};
            part.versionStamp = "1";
            parts.push_back(&part);
        }
        // Level-2 models each place ten parts; level-1 models each place ten level-2 models.
        std::vector<creo::Model*> level2;
        for (int m = 0; m < level2Models; ++m) {
            creo::Model& sub = session.addAssembly(L"L2_" + std::to_wstring(m));
            for (int j = 0; j < 10; ++j) {
                creo::Component& c =
                    sub.addComponent(parts[(m * 10 + j) % partModels], L"P" + std::to_wstring(j));
                c.at(j, 0, 0);
                creo::Constraint fix;
                fix.type = 10;
                c.constraints.push_back(fix);
            }
            level2.push_back(&sub);
        }
        std::vector<creo::Model*> level1;
        for (int m = 0; m < level1Models; ++m) {
            creo::Model& sub = session.addAssembly(L"L1_" + std::to_wstring(m));
            for (int j = 0; j < 10; ++j)
                sub.addComponent(level2[(m * 10 + j) % level2Models], L"S" + std::to_wstring(j)).at(0, j, 0);
            // Half of them hold a loose part below, so flexibility is tested to the bottom.
            if (m % 2 == 0)
                sub.addComponent(parts[m % partModels], L"LOOSE").underconstrained = true;
            level1.push_back(&sub);
        }
        for (int i = 0; i < rootComponents; ++i)
            root->addComponent(level1[i % level1Models], L"").at(0, 0, i);
        session.setCurrentModel(root);
    }
};

void BM_CreoExport(benchmark::State& state) {
    const int instances = static_cast<int>(state.range(0));
    SyntheticAssembly assembly(instances);
    const BenchFolder benchFolder("creo_export_bench");
    const std::string& folder = benchFolder.path();
    long long peak = 0;
    std::uintmax_t xmlBytes = 0;
    for (auto _ : state) {
        const long long before = HeapCounter::live();
        HeapCounter::resetPeak();
        {
            XMLExporter exporter(folder, "synthetic.xml", assembly.root->handle());
            exporter.SetGeometryFormat(static_cast<GeometryFormat>(-1));  // no geometry files
            benchmark::DoNotOptimize(exporter.Export());
        }
        peak = std::max(peak, HeapCounter::peak() - before);
        xmlBytes = std::filesystem::file_size(folder + "/synthetic.xml");
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["instances"] = instances;
    state.counters["models"] = static_cast<double>(assembly.session.modelCount());
    state.counters["xml_bytes"] = static_cast<double>(xmlBytes);
    state.counters["walk_peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["process_max_rss_kib"] = static_cast<double>(usage.ru_maxrss);
    state.counters["instances_per_s"] =
        benchmark::Counter(static_cast<double>(instances), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_CreoExport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
