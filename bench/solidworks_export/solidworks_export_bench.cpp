// Time and memory of one SolidWorks export of a synthetic assembly, shaped as the other export
// benchmarks shape theirs: three levels of sub-assemblies over part instances, one distinct part
// model per hundred instances, geometry files off so that the walk itself is measured. Memory is the
// heap the export takes beyond what the stand-in already holds (a counting allocator), as the peak
// during the export; the stand-in keeps no call log meanwhile.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "HeapCounter.h"
#include "SwXMLTranslator.h"
#include "solidworks/Application.h"
#include "solidworks/Calls.h"
#include "solidworks/Component.h"
#include "solidworks/Configuration.h"
#include "solidworks/Document.h"
#include "solidworks/Feature.h"
#include "solidworks/Mate.h"
#include "solidworks/MateEntity.h"

namespace {

// One child of a document's own tree: its name, the document it places and its placement.
struct Placed {
    // `document` is a plain pointer to a document added to the application. `placement` is
    // relative to the document that holds the child, and entries given three values leave `loose`
    // false.
    std::wstring name;
    sw::Document* document;
    sw::Transform placement;
    bool loose = false;
};

// Root > level-1 sub-assemblies > level-2 sub-assemblies > parts, ten of each per level; the
// distinct models grow with the instances as in the other export benchmarks. Half of the level-1
// models hold a loose part and are placed flexible, with one mate, so mates are written.
class SyntheticAssembly {
  public:
    explicit SyntheticAssembly(int instances) : application(sw::make<sw::Application>()) {
        // The lower bounds keep the modulo divisors below from being zero. For 100,000 instances
        // this gives 1,000 part models, 900 root components, 100 level-2 and 10 level-1 models.
        // The tree then has 900 * 111 = 99,900 components plus 450 loose parts, so the requested
        // count is approximate.
        const int partModels = std::max(1, instances / 100);
        const int rootComponents = std::max(1, instances / 111);
        const int level2Models = std::max(10, partModels / 10);
        const int level1Models = std::max(10, level2Models / 10);
        std::vector<sw::Document*> parts;
        for (int p = 0; p < partModels; ++p) {
            sw::Document& part = addDocument(sw::swDocPART, L"PART_" + std::to_wstring(p));
            part.massValues.mass = 1.0 + p;
            part.massValues.centerOfMass = {0.001, 0.002, 0.003};
            // A symmetric 3 x 3 matrix, row by row: each off-diagonal value appears twice, as with
            // -0.1 in the second and fourth places.
            part.massValues.inertia = {4, -0.1, -0.2, -0.1, 5, -0.3, -0.2, -0.3, 6};
            part.materialValues = std::vector<double>{0.5, 0.5, 0.5, 0.3, 0.7, 0.2, 0.3, 0, 0};
            parts.push_back(&part);
        }
        std::vector<sw::Document*> level2;
        for (int m = 0; m < level2Models; ++m) {
            sw::Document& sub = addDocument(sw::swDocASSEMBLY, L"L2_" + std::to_wstring(m));
            // The index runs on from one model to the next and wraps. For m = 3 and j = 4 it is
            // 34, which stays 34 with 1,000 part models and becomes 4 with ten.
            for (int j = 0; j < 10; ++j)
                own[&sub].push_back({L"P" + std::to_wstring(j),
                                     parts[static_cast<std::size_t>((m * 10 + j) % partModels)],
                                     at(0.01 * j, 0, 0)});
            level2.push_back(&sub);
        }
        std::vector<sw::Document*> level1;
        for (int m = 0; m < level1Models; ++m) {
            sw::Document& sub = addDocument(sw::swDocASSEMBLY, L"L1_" + std::to_wstring(m));
            for (int j = 0; j < 10; ++j)
                own[&sub].push_back({L"S" + std::to_wstring(j),
                                     level2[static_cast<std::size_t>((m * 10 + j) % level2Models)],
                                     at(0, 0.01 * j, 0)});
            if (m % 2 == 0)
                own[&sub].push_back(
                    {L"LOOSE", parts[static_cast<std::size_t>(m % partModels)], at(0, 0, 0.5), true});
            level1.push_back(&sub);
        }
        sw::Document& root = addDocument(sw::swDocASSEMBLY, L"ROOT");
        root.visible = true;
        for (int i = 0; i < rootComponents; ++i)
            own[&root].push_back({L"A" + std::to_wstring(i),
                                  level1[static_cast<std::size_t>(i % level1Models)], at(0, 0, 0.01 * i)});
        // Trees are built only after every document's children are listed, because building one
        // descends into the lists of the documents it places; an earlier start would leave
        // branches short.
        for (auto& [document, children] : own)
            buildTree(*document);
        // Mates come after the trees, since addMate looks its components up there. The step of two
        // selects the models that were given a LOOSE part.
        for (int m = 0; m < level1Models; m += 2)
            addMate(*level1[static_cast<std::size_t>(m)]);
        application->setActiveDocument(&root);
    }

    com::ComPtr<sw::Application> application;

  private:
    // Moves without rotating: the axes stay those of the parent.
    static sw::Transform at(double x, double y, double z) {
        return sw::Transform::fromAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {x, y, z});
    }

    sw::Document& addDocument(long type, const std::wstring& name) {
        sw::Document& document = application->addDocument(
            type, L"C:\\Bench\\" + name + (type == sw::swDocPART ? L".SLDPRT" : L".SLDASM"), false);
        document.units[0] = 0;
        document.addConfiguration(L"Default");
        // Indexing creates an empty list, so parts have an entry too and later lookups add nothing
        // while the constructor iterates over the map.
        own[&document];
        return document;
    }

    // The document's tree in its one configuration, down to the parts.
    void buildTree(sw::Document& document) {
        if (document.type != sw::swDocASSEMBLY)
            return;
        // addDocument gave the document a single configuration, so the front one is the one that
        // children refer to as "Default".
        sw::Configuration& configuration = *document.configurations.front().get();
        configuration.rootComponent = sw::make<sw::Component>(document.key(), L"");
        configuration.rootComponent->document = &document;
        addChildren(*configuration.rootComponent.get(), document, sw::Transform::identity());
    }

    // Copies the listed children below `parent`, depth first, and ends at parts, whose lists are
    // empty. `placement` is the parent's position within the whole tree, so transforms accumulate.
    // In the root's tree, P4 in S2 in A3 lands at (0.04, 0.02, 0.03).
    void addChildren(sw::Component& parent, sw::Document& document, const sw::Transform& placement) {
        for (const Placed& placed : own[&document]) {
            sw::Component& child = parent.addChild(placed.name, placed.document);
            child.referencedConfiguration = L"Default";
            child.transform = placed.placement.followedBy(placement);
            child.fixed = placed.loose ? 0 : 1;
            // Only assemblies that directly hold a loose part get 1, which here means the
            // even-numbered level-1 models.
            child.solving = hasLoosePart(*placed.document) ? 1 : 0;
            addChildren(child, *placed.document, child.transform);
        }
    }

    // Looks at direct children only, so the root does not count as having a loose part although
    // assemblies below it do.
    bool hasLoosePart(sw::Document& document) {
        for (const Placed& placed : own[&document])
            if (placed.loose)
                return true;
        return false;
    }

    // Nests the mate as group feature, sub-feature, mate, and ties it to two components of the
    // document's own tree. The tree must exist by then.
    void addMate(sw::Document& document) {
        sw::Feature& group = document.addFeature(L"Mates", L"MateGroup");
        sw::Feature& feature = group.addSubFeature(L"LOOSE_ON_S0", L"MateCoincident");
        feature.mate = sw::make<sw::Mate>(feature.key(), 0);
        std::vector<sw::Component*> all;
        document.configurations.front()->rootComponent->collect(all);
        // The outer loop runs over the names, so the entity of S0/P0 precedes that of LOOSE
        // whatever order `collect` returns. The first lies one level down, inside S0; the second
        // is a direct child.
        for (const wchar_t* name : {L"S0/P0", L"LOOSE"}) {
            for (sw::Component* component : all)
                if (component->name == name) {
                    com::ComPtr<sw::MateEntity> entity = sw::make<sw::MateEntity>(feature.key(), 3);
                    entity->component = com::ComPtr<sw::Component>(component);
                    // Both entities get the same values. The 0.5 equals the height at which LOOSE
                    // is placed.
                    entity->parameters = {0, 0, 0.5, 0, 0, 1, 0, 0};
                    feature.mate->entities.push_back(entity);
                }
        }
    }

    // Children by document, keyed by address, so a document must not move once added. Iteration
    // follows addresses rather than creation order, which does no harm because each tree is built
    // independently.
    std::map<sw::Document*, std::vector<Placed>> own;
};

void BM_SolidWorksExport(benchmark::State& state) {
    const int instances = static_cast<int>(state.range(0));
    sw::Calls::reset();
    // Switched off before the assembly is built, so that building it leaves no log in the heap
    // either.
    sw::Calls::keepLog(false);
    SyntheticAssembly assembly(instances);
    const BenchFolder folder("solidworks_export_bench");
    const std::string xmlPath = folder.path() + "/synthetic.xml";
    long long peak = 0;
    std::uintmax_t xmlBytes = 0;
    for (auto _ : state) {
        // The baseline is taken anew for each iteration and subtracted from the peak, so the heap
        // held by the assembly drops out. With 50 MB live before and a peak of 80 MB, the export
        // is charged 30 MB.
        const long long before = HeapCounter::live();
        HeapCounter::resetPeak();
        {
            // The inner block destroys the translator before the next iteration takes its
            // baseline.
            SwXMLTranslator translator(assembly.application.get(), xmlPath);
            translator.SetGeometryFormat(static_cast<GeometryFormat>(-1));  // no geometry files
            benchmark::DoNotOptimize(translator.Export());
        }
        peak = std::max(peak, HeapCounter::peak() - before);
        // This overload throws when the file does not exist, so an export that wrote nothing
        // cannot pass as a result.
        xmlBytes = std::filesystem::file_size(xmlPath);
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["instances"] = instances;
    state.counters["models"] = static_cast<double>(assembly.application->documents().size());
    state.counters["xml_bytes"] = static_cast<double>(xmlBytes);
    state.counters["walk_peak_heap_bytes"] = static_cast<double>(peak);
    // A high-water mark of the whole process that never falls: it includes the assembly and any
    // benchmark run earlier in the same process.
    state.counters["process_max_rss_kib"] = static_cast<double>(usage.ru_maxrss);
    // The count is multiplied by the iterations and divided by the measured time: 10,000 instances
    // over 5 iterations in 2 s give 25,000 per second.
    state.counters["instances_per_s"] =
        benchmark::Counter(static_cast<double>(instances), benchmark::Counter::kIsIterationInvariantRate);
    sw::Calls::reset();
}

}  // namespace

BENCHMARK(BM_SolidWorksExport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
