#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ExportSettings.h"
#include "creo_toolkit/Toolkit.h"

class XMLWriter;

struct WeldRecord;

// The records of a sub-assembly component's own components, by component id. Every instance of one
// sub-assembly model starts from the same records, so instances share them and an instance gets a
// copy of its own only when its records are changed: the weld map grows with the models, not with
// the instances.
class WeldChildren {
  public:
    using Map = std::map<int, WeldRecord>;

    WeldChildren() = default;
    explicit WeldChildren(Map records);

    // The records (empty for a part).
    const Map& get() const;
    // The records to change, no longer shared with any other instance.
    Map& edit();

  private:
    std::shared_ptr<Map> records;
};

// The weld state of one component (filled by the weld map; empty until that is built).
struct WeldRecord {
    ProAsmcomp component{};
    int weldId = -1;
    WeldChildren children;
    bool welded = false;
    std::vector<ProAsmcomppath> asmReferences;
    std::vector<ProAsmcomppath> compReferences;
};

// Writes the open assembly as one multibody import description, plus one geometry file per
// distinct part written by the session's own exporters into the output folder.
//
// Failures of the walk leave Export as a thrown std::string naming the failed call; each element
// open at that point is closed, the root element is not, and the working directory is restored.
// An XML file that cannot be opened or written completely also throws, naming the file.
class XMLExporter {
  public:
    // `fileName` already ends in ".xml".
    XMLExporter(const std::string& outputFolder, const std::string& fileName, ProMdl rootModel);
    ~XMLExporter();
    XMLExporter(const XMLExporter&) = delete;
    XMLExporter& operator=(const XMLExporter&) = delete;

    void SetGeometryFormat(GeometryFormat format) { geometryFormat = format; }
    void SetExportFrames(bool on) { exportFrames = on; }
    void SetFramePrefix(const std::string& prefix) { framePrefix = prefix; }
    void SetMessageFile(const std::wstring& file) { messageFile = file; }
    void SetVersionText(const std::string& text) { versionText = text; }
    void SetTolerances(double linear, double angular, double relative);
    // The local time written into `Created`; the system clock unless a test sets one.
    void SetClock(std::function<std::tm()> localTime) { clock = std::move(localTime); }

    // Returns the error report (empty when every constraint translated).
    std::string Export();

    const std::string& XmlPath() const { return xmlPath; }

    // Units and conversions.
    void ExportModelUnits(ProMdl model, bool document);
    void ExportDocumentUnits() { ExportModelUnits(rootModel, true); }
    void SetDocumentUnits(const std::string& mass, const std::string& length, const std::string& time);
    std::string MassUnitFromForce(const std::string& force, const std::string& length,
                                  const std::string& time);
    bool LengthUnitRatio(ProMdl a, ProMdl b, double& ratio);
    double LengthConversionFactor(const std::string& unitB, const std::string& unitA) const;
    double MassFactor() const { return massFactor; }

    // Geometry files.
    std::string MakeGeometryFileName(ProMdl model, GeometryFormat format);

    // Names and types read through the toolkit.
    std::string ModelName(ProMdl model);
    int ModelType(ProMdl model);
    std::string EntityUid(ProMdl model);

  private:
    using Matrix = double[4][4];

    // What the instance tree reads of one model. Every instance of a model gives the same answers,
    // so each is read once per export, at the model's first instance and in the walk's order.
    struct TreeModel {
        bool named = false;
        std::string name;
        bool typed = false;
        bool isAssembly = false;
        std::string uid;
        bool flexible = false;
        std::vector<ProAsmcomp> children;   // of an assembly, as CollectComponents gives them
        std::vector<signed char> grounded;  // per child: -1 not tested yet, else the answer
        bool listed = false;                // among the assemblies or parts to write
    };

    std::string TimeStamp() const;
    std::string UserName() const;
    void ExportRootAssembly();
    // The start tag of a model's element with its name, uid and version.
    void ExportModelAttributes(const char* element, ProMdl model);
    void ExportModelFile(ProMdl model);
    void ExportInstanceTree(ProMdl assembly);
    void ExportInstances(TreeModel& owner, ProMdl ownerModel);
    void ExportInstance(ProAsmcomp& component, ProMdl owner, signed char& grounded);
    const std::string& TreeModelName(TreeModel& facts, ProMdl model);
    void CollectTreeChildren(TreeModel& facts, ProMdl model);
    std::vector<ProAsmcomp> CollectComponents(ProMdl assembly);
    bool IsGrounded(ProAsmcomp& component);
    bool IsFlexible(const std::vector<ProAsmcomp>& components);
    bool IsFlexibleModel(const std::string& entityUid, const std::vector<ProAsmcomp>& components);
    std::string InstanceName(ProAsmcomp& component, ProMdl model);
    int ComponentType(ProAsmcomp& component);
    void ExportPlacement(ProAsmcomp& component, ProMdl model, ProMdl owner);
    void ExportTransform(Matrix m);
    bool ExportAppearance(ProMdl model, ProAsmcomp* component, ProMdl owner);
    void ExportVisualProperties(const ProSurfaceAppearanceProps& props);
    void ExportAssemblies();
    void ExportAssembly(ProMdl model);
    void ExportParts();
    void ExportPart(ProMdl model);
    void ExportMassProperties(ProMdl model);
    void ExportFrames(ProMdl model);
    void ExportFrame(ProCsys csys, const std::string& name);

    // Constraints and rigid groups: hook points of the weld map and the constraint writer.
    void BuildWeldMap(ProMdl root);
    void ExportConstraints(ProMdl assembly);

    // Weld map (XMLExporterWeldMap.cpp).
    void AddAssemblyWeldRecord(ProAsmcomp& component, std::map<std::string, WeldRecord>& cache,
                               std::map<int, WeldRecord>& ownerMap);
    void AddPartWeldRecord(ProAsmcomp& component, std::map<int, WeldRecord>& ownerMap);
    bool ComputeWeld(ProAsmcomp& component, int& weldId, std::map<int, WeldRecord>& ownerMap,
                     std::vector<ProAsmcomppath>& asmReferences, std::vector<ProAsmcomppath>& compReferences);
    void ExportRigidGroups(const WeldRecord& record);
    void DumpWeldMap(const std::string& indent, const std::map<int, WeldRecord>& map);
    void DumpWeldRecord(const std::string& indent, int id, const WeldRecord& record);

    // Constraints and their geometry (XMLExporterConstraints.cpp).
    void ExportConstraint(ProAsmcomp& component, const std::map<int, WeldRecord>* weldMap);
    std::string ExportConstraintGeometry(ProSelection selection, const ProAsmcomppath& path);
    void ExportInstancePath(const ProAsmcomppath& path);
    void ReportConstraintError(const std::string& name, const ProAsmcomppath& asmPath,
                               const ProAsmcomppath& compPath, const std::string& key);

    void ExportGeometryFile(ProMdl model);
    std::string WriteStepFile(ProMdl model);
    std::string WriteStlFile(ProMdl model);
    void ShowMessage(const char* key, const std::wstring& argument);

    std::string LengthUnitName(ProMdl model);
    bool PlacementUnitRatio(ProMdl a, ProMdl b, double& ratio);
    void BuildLengthConversions();
    // Runs `body` inside an element; a failure passing through writes the element's end tag.
    template <class Body>
    void WithinElement(const char* name, Body&& body);
    void RestoreDirectory(const std::wstring& saved);
    void FinishFile();

    std::string outputFolder;
    std::string xmlPath;
    std::string versionText;
    ProMdl rootModel;
    double massFactor = 1.0;
    double linearTolerance = 0, angularTolerance = 0, relativeTolerance = 0;
    std::string documentMassUnit, documentLengthUnit, documentTimeUnit;
    std::set<std::string> writtenAssemblies;
    std::set<std::string> writtenParts;
    std::set<std::string> flexibleAssemblies;
    std::map<std::string, bool> flexibility;  // by entity uid, both answers
    struct ModelPairHash {
        std::size_t operator()(const std::pair<ProMdl, ProMdl>& models) const {
            return std::hash<ProMdl>()(models.first) * 31 + std::hash<ProMdl>()(models.second);
        }
    };
    // Asked twice per instance: hashed, not searched.
    std::unordered_map<std::pair<ProMdl, ProMdl>, std::pair<bool, double>, ModelPairHash> placementRatios;
    std::map<std::string, std::string> geometryFiles;
    std::map<std::string, ProMdl> partModels;
    std::map<std::string, double> lengthConversions;
    std::vector<ProAsmcomp> subAssemblyComponents;
    std::set<std::string> listedAssemblies;            // entity uids in subAssemblyComponents
    std::unordered_map<ProMdl, TreeModel> treeModels;  // node-based: references stay valid
    bool exportFrames = false;
    GeometryFormat geometryFormat = GeometryFormat::STEP;
    std::string framePrefix;
    std::unique_ptr<XMLWriter> writer;
    std::wstring messageFile;
    std::map<std::string, WeldRecord> weldCache;
    std::string errorText;
    std::function<std::tm()> clock;
};
