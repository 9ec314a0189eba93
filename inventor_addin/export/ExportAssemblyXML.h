#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ExportBase.h"
#include "GeometryFormat.h"
#include "XMLWriter.h"

// Orders the uid keys as the user's locale compares texts: letters without regard to case, then the
// lower-case letter before the upper-case one; fixed here, so that the order does not depend on the
// machine's locale.
struct UidLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// Turns the active Inventor assembly into one multibody import description, one geometry file per
// distinct part and, when constraints or joints did not translate, an error report. Numbers are in
// Inventor's internal units (centimetre, kilogram), which the DataUnits element states.
//
// Failed-call texts (std::string) close every element they leave, the root included; message texts
// (mfc::CString) and COM errors (_com_error) close none.
class ExportAssemblyXML : public ExportBase {
  public:
    explicit ExportAssemblyXML(IDispatch* application);
    ~ExportAssemblyXML() override;

    // `STEP` makes STEP files, any other value STL files.
    void SetGeometryFormat(GeometryFormat format) { geometryFormat = format; }

    void Export() override;

    // The error report beside the XML file: the path less a final ".xml", then "_error.txt".
    static std::string ErrorReportPath(const std::string& xmlPath);
    static std::string MassUnitName(long code);
    static std::string LengthUnitName(long code);
    // Display name with its ".ipt" (or ".iam") made "_ipt", "\", "/" and "," made "_", then "_",
    // the hash of the internal name and ".STEP" or ".STL".
    std::string MakeGeometryFileName(IDispatch* document, GeometryFormat format);
    int TranslatorUnitsCode(IDispatch* document);

    struct PartEntry {
        latebound::Object document;
        latebound::Object style;
        bool transient = false;
    };

  private:
    using UidSet = std::set<std::wstring, UidLess>;

    void ExportDocumentUnits();
    void ExportModelUnits(IDispatch* document, bool isRoot);
    void ExportRootAssembly();
    void ExportModelAttributes(IDispatch* document);
    void ExportModelFile(IDispatch* document);
    void ExportInstanceTree(IDispatch* definition, std::vector<latebound::Object>& list);
    void ExportInstances(IDispatch* occurrences, IDispatch* parent, std::vector<latebound::Object>& list);
    HRESULT ExportInstance(IDispatch* occurrence, IDispatch* parent, std::vector<latebound::Object>& list);
    void ExportTransform(IDispatch* matrix);
    void ExportAssemblies();
    void ExportAssembly(IDispatch* document, IDispatch* definition);
    void ExportParts();
    void ExportPart(const PartEntry& entry);
    void ExportConstraints(IDispatch* definition);
    void ExportJoints(IDispatch* definition);

    // The element of a collection member of the definition, with one export per readable item;
    // nothing when the collection cannot be read.
    void ExportCollection(IDispatch* definition, DISPID member, const char* element,
                          void (ExportAssemblyXML::*exportOne)(IDispatch*));
    // Constraint and joint elements, and the error entries of what did not translate faithfully.
    void ExportConstraint(IDispatch* constraint);
    int ExportEntityGeometry(IDispatch* occurrence, IDispatch* entity);
    void ExportConstraintGeometry(IDispatch* occurrence, const std::string& kind, const double position[3],
                                  const double axis[3]);
    void ExportInstancePath(IDispatch* occurrence);
    void ExportAxialPlaneConstraint(const std::string& name, IDispatch* constraint, IDispatch* occurrenceOne,
                                    IDispatch* entityOne, IDispatch* occurrenceTwo, IDispatch* entityTwo);
    void ExportJoint(IDispatch* joint);
    // `baseDirection` is set by side 1 and read by side 2 of the same joint.
    void ExportJointFrame(int side, IDispatch* joint, latebound::Object& baseDirection);
    // Replaces `origin` by where the line through it along `axis` meets the geometry's plane; false
    // when they do not meet.
    bool ProjectOriginOntoGeometry(IDispatch* geometry, IDispatch* occurrence, latebound::Object& origin,
                                   IDispatch* axis);
    void ReportConstraintError(IDispatch* constraint, UINT id);
    void ReportJointError(IDispatch* joint, UINT id);
    void ReportError(IDispatch* object, bool isConstraint, UINT id);
    std::string InstancePathText(IDispatch* occurrence);
    static long CollectionCount(IDispatch* collection);
    // Item `index` (from 1); a failed read or a null item counts as none.
    static bool CollectionItem(IDispatch* collection, long index, latebound::Object& item);

    void ExportMassProperties(IDispatch* massProperties);
    void ExportVisualProperties(IDispatch* style);
    void ExportGeometryFile(IDispatch* document);
    std::string ExportStepFile(IDispatch* document);
    std::string ExportStlFile(IDispatch* document);
    std::string TranslateGeometryFile(IDispatch* document, bool step);

    void WriteErrorReport(const std::string& xmlPath);
    static std::string TimeStamp();
    static std::wstring EntityUid(IDispatch* document);
    // Writes the element's end tag when a failed-call text leaves `body`, then passes the text on.
    template <class Body>
    void WithinElement(const char* name, Body&& body);
    [[noreturn]] static void Fail(int line, const std::string& text);

    std::unique_ptr<XMLWriter> writer;
    UidSet writtenAssemblies;
    std::vector<latebound::Object> temporaryDocuments;
    std::map<std::wstring, PartEntry, UidLess> partDocuments;
    UidSet flexibleAssemblies;
    // The first occurrence of each distinct sub-assembly, in walk order.
    std::vector<latebound::Object> subAssemblyOccurrences;
    UidSet listedAssemblies;
    std::map<std::string, std::string> geometryFiles;
    std::string errorText;
    GeometryFormat geometryFormat = GeometryFormat::STEP;
    // The root document's unit codes as read, before micron, yard and mile are folded.
    long rootMassCode = 0;
    long rootLengthCode = 0;
};

template <class Body>
void ExportAssemblyXML::WithinElement(const char* name, Body&& body) {
    try {
        body();
    } catch (const std::string&) {
        writer->WriteEndTag(name);
        throw;
    }
    writer->WriteEndTag(name);
}
