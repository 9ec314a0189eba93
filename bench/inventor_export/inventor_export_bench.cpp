// Time and memory of one Inventor export of a synthetic assembly: the same shape as the Creo export
// benchmark (three levels of sub-assemblies over part instances, one distinct part model per hundred
// instances). Geometry is either off (the parts have no solid, so the translators write nothing) or
// cached (the solids are built once, before the timing; each export translates every distinct part
// once). Memory is the heap the export takes beyond what the stand-in session holds, as its peak.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BenchFolder.h"
#include "HeapCounter.h"
#include "ExportAssemblyXML.h"
#include "Inventor2MbDefines.h"
#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "inventor/Session.h"

namespace {

using inventor::DocumentData;

// Root > level-1 sub-assemblies > level-2 sub-assemblies > parts, ten of each per level, so that
// an instance count of n has about n / 111 level-1 instances. The distinct models grow with n: one
// part model per hundred instances, and as many level-2 (level-1) models as it takes to place every
// part (level-2) model at least once, ten at the least. Half of the level-1 models place their
// level-2 models flexibly, so constraints are written for some sub-assemblies.
struct SyntheticAssembly {
    inventor::Session session;
    std::shared_ptr<DocumentData> root;

    // Every part's solid with geometry on: one small block, built once by the session's cache.
    static std::shared_ptr<const fixture::Model> block() {
        static const fixture::Fixture loaded = fixture::parseFixture(
            R"({"root": "B", "models": [{"name": "B", "kind": "part",
                "shape": {"primitives": [{"kind": "box", "size": [20, 10, 5]}]}}]})",
            "block.json");
        return std::shared_ptr<const fixture::Model>(&loaded.models.front(), [](const fixture::Model*) {});
    }

    SyntheticAssembly(int instances, bool geometry) {
        session.log().setRecording(false);
        if (geometry)
            session.data().geometry = std::make_shared<fixture::GeometryCache>();
        const int partModels = instances / 100 > 0 ? instances / 100 : 1;
        const int rootComponents = instances / 111 > 0 ? instances / 111 : 1;
        const int level2Models = std::max(10, partModels / 10);
        const int level1Models = std::max(10, level2Models / 10);
        root = session.addAssembly("ROOT");
        std::vector<std::shared_ptr<DocumentData>> parts;
        for (int p = 0; p < partModels; ++p) {
            auto part = session.addPart("PART_" + std::to_string(p));
            inventor::MassData mass;
            mass.mass = 1.0 + p;
            mass.centerOfMass = {1, 2, 3};
            mass.xx = 4, mass.yy = 5, mass.zz = 6, mass.xy = 0.1, mass.yz = 0.3, mass.zx = 0.2;
            part->mass = mass;
            part->style = inventor::StyleData{};
            if (geometry)
                part->shape = block();
            parts.push_back(part);
        }
        std::vector<std::shared_ptr<DocumentData>> level2;
        for (int m = 0; m < level2Models; ++m) {
            auto sub = session.addAssembly("L2_" + std::to_string(m));
            for (int j = 0; j < 10; ++j)
                session.place(*sub, parts[(m * 10 + j) % partModels],
                              inventor::translation({double(j), 0, 0}));
            level2.push_back(sub);
        }
        std::vector<std::shared_ptr<DocumentData>> level1;
        for (int m = 0; m < level1Models; ++m) {
            auto sub = session.addAssembly("L1_" + std::to_string(m));
            for (int j = 0; j < 10; ++j)
                session
                    .place(*sub, level2[(m * 10 + j) % level2Models],
                           inventor::translation({0, double(j), 0}))
                    ->flexible = m % 2 == 0;
            // Half of them hold a loose part below.
            if (m % 2 == 0)
                session.place(*sub, parts[m % partModels]);
            level1.push_back(sub);
        }
        for (int i = 0; i < rootComponents; ++i)
            session.place(*root, level1[i % level1Models], inventor::translation({0, 0, double(i)}));
        session.activate(root);
    }
};

void runExport(SyntheticAssembly& assembly, const std::string& xmlPath) {
    auto application = assembly.session.applicationObject();
    ExportAssemblyXML exporter(application.get());
    exporter.SetXmlFilePath(std::wstring(xmlPath.begin(), xmlPath.end()));
    exporter.SetGeometryFormat(GeometryFormat::STL);
    exporter.Export();
}

void BM_InventorExport(benchmark::State& state) {
    const int instances = static_cast<int>(state.range(0));
    const bool geometry = state.range(1) != 0;
    SyntheticAssembly assembly(instances, geometry);
    const BenchFolder folder("inventor_export_bench");
    const std::string xmlPath = folder.path() + "/synthetic.xml";
    // The solids are built once before the timing; each export then translates every distinct part.
    if (geometry)
        runExport(assembly, xmlPath);
    long long peak = 0;
    std::uintmax_t xmlBytes = 0;
    for (auto _ : state) {
        const long long before = HeapCounter::live();
        HeapCounter::resetPeak();
        runExport(assembly, xmlPath);
        peak = std::max(peak, HeapCounter::peak() - before);
        xmlBytes = std::filesystem::file_size(xmlPath);
    }
    CloseDebugLog();
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["instances"] = instances;
    state.counters["xml_bytes"] = static_cast<double>(xmlBytes);
    state.counters["walk_peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["process_max_rss_kib"] = static_cast<double>(usage.ru_maxrss);
    state.counters["instances_per_s"] =
        benchmark::Counter(static_cast<double>(instances), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_InventorExport)
    ->ArgNames({"instances", "geometry"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
