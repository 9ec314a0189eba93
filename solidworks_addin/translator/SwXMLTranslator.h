#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GeometryFormat.h"
#include "PartEntry.h"
#include "com/ComPtr.h"
#include "solidworks/IComponent2.h"
#include "solidworks/IFeature.h"
#include "solidworks/IMateEntity2.h"
#include "solidworks/IMathTransform.h"
#include "solidworks/IModelDoc2.h"
#include "solidworks/ISldWorks.h"

class XMLWriter;

// Writes the active SolidWorks assembly as one multibody import description, plus one geometry file
// per distinct part and configuration, which SolidWorks saves into the folder of the XML file.
//
// One translator per export: construction saves and sets six user-preference toggles, destruction
// closes the XML file and restores them. Export returns the error report (empty when every mate
// translated) or ends with a thrown std::string: a message for the user (every open element closed)
// or the name of a failed SolidWorks call, "  <call> failed" (only an open constraint element
// closed), as well as when the XML file cannot be opened or written completely.
class SwXMLTranslator {
  public:
    // The add-in's string-table text of an id (17777 and 17779 to 17783 are asked for).
    using StringLoader = std::function<std::string(int id)>;

    SwXMLTranslator(ISldWorks* application, const std::string& xmlPath);
    ~SwXMLTranslator();
    SwXMLTranslator(const SwXMLTranslator&) = delete;
    SwXMLTranslator& operator=(const SwXMLTranslator&) = delete;

    void SetGeometryFormat(GeometryFormat format) { geometryFormat = format; }
    void SetExportFrames(bool on) { exportFrames = on; }
    void SetFramePrefix(const std::string& prefix) { framePrefix = prefix; }
    // Texts of the string table; the translator's own copies of its ids until the add-in sets one.
    void SetStringLoader(StringLoader loader) { loadString = std::move(loader); }

    std::string Export();

  private:
    // The walk (Export).
    void ExportRootAssembly();
    void ExportModelAttributes(IModelDoc2* document);
    void ExportModelFile(IModelDoc2* document);
    void ExportInstanceTree();
    void ExportChildInstances(IComponent2* component, bool topLevel);
    void ExportInstance(IComponent2* component, IComponent2* parent, bool grounded);
    void ExportTransform(IMathTransform* transform);
    void ExportAssemblies();
    void ExportAssembly(IModelDoc2* document);
    void ExportParts();
    void ExportPart(const std::string& uid, PartEntry& entry);
    // A model's name must stand for one document of its type only.
    void CheckIdentity(long type, const std::string& name, const std::string& path);

    // Units, mass and visual properties, frames and geometry files.
    void ExportDocumentUnits();
    void ExportModelUnits(IModelDoc2* document);
    void ExportMassProperties(IModelDoc2* document);
    void ExportVisualProperties(const std::vector<double>& values);
    void ExportFrames(IModelDoc2* document);
    void ExportFrame(IFeature* feature, IModelDoc2* document);
    void ExportGeometryFile(const std::string& uid, PartEntry& entry);
    std::string MakeGeometryFileName(const PartEntry& entry, GeometryFormat format);
    std::string SaveGeometryFile(const std::string& uid, PartEntry& entry, GeometryFormat format);

    // Mates and their constraint geometry.
    void ExportConstraints(IModelDoc2* document);
    void ExportConstraint(IFeature* mateFeature, IModelDoc2* document);
    void ExportConstraintGeometry(IFeature* mateFeature, IMateEntity2* entity, IComponent2* component);
    void ExportInstancePath(IComponent2* component);
    void ReportMateError(IFeature* mateFeature, int stringId);

    // Runs `body` inside an element; a message for the user passing out of it closes the element.
    void WithinElement(const char* name, const std::function<void()>& body);
    // Appends one error-report entry that is not about a mate.
    void ReportProblem(const std::string& subject, const std::string& name, const std::string& details);
    std::string TimeStamp() const;
    std::string Text(int id) const;

    std::unique_ptr<XMLWriter> writer;
    std::string xmlPath;
    std::string xmlFolder;
    com::ComPtr<ISldWorks> application;
    com::ComPtr<IModelDoc2> rootDocument;
    com::ComPtr<IComponent2> rootComponent;
    std::vector<com::ComPtr<IComponent2>> subassemblyComponents;
    std::set<std::string> writtenAssemblies;
    std::set<std::string> flexibleAssemblies;
    std::set<std::string> rigidAssemblies;
    std::map<std::string, PartEntry> partEntries;
    std::set<std::string> instancedPartModels;
    // Geometry file name -> the uid of the part it was saved for and the name written ("" failed).
    std::map<std::string, std::pair<std::string, std::string>> savedGeometryFiles;
    // Document type and model name -> path of the document first met under it.
    std::map<std::string, std::string> identityPaths;
    bool unsupportedLengthUnit = false;
    // Length unit code of the document whose units were written last.
    long lengthUnitCode = 2;
    GeometryFormat geometryFormat = GeometryFormat::STEP;
    bool exportFrames = false;
    std::string framePrefix;
    std::string errorText;
    // Toggles 71, 72, 69, 70, 191, 73 as they were; only those read are restored.
    std::array<bool, 6> savedToggles{};
    std::array<bool, 6> toggleRead{};
    StringLoader loadString;
};
