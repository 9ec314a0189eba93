#pragma once

#include <string>

#include "GeometryKind.h"
#include "LateBound.h"
#include "mfc/CString.h"

// What every Inventor export needs from Inventor, and the access operations the exporter uses.
// Every Inventor call is late-bound by DISPID. Lengths are Inventor's internal centimetres and
// masses kilograms; nothing is converted into the document's units.
//
// Failures leave as the add-in's message texts (mfc::CString: messages 1017, 1022, 1023), as
// std::string naming the failed Inventor call (also written to the debug log), or as _com_error.
class ExportBase {
  public:
    // Switches the application's flag 0x3000115 off while the exporter lives, when it was on.
    explicit ExportBase(IDispatch* application);
    virtual ~ExportBase();
    ExportBase(const ExportBase&) = delete;
    ExportBase& operator=(const ExportBase&) = delete;

    virtual void Export() = 0;

    void AttachActiveDocument();
    std::string GetXmlFilePath();
    void SetXmlFilePath(const std::wstring& path);
    void SetOutputFolder(const std::wstring& folder);
    void SetDocumentUnits(long massCode, long lengthCode);
    void SetTolerances(double linear, double angular, double relative);

    // Rotation row by row as read (not transposed) and translation; identity for a null matrix.
    void GetMatrixTransform(IDispatch* matrix, double rotation[9], double translation[3]);
    // Position and axis of the geometry behind a face, edge, vertex or work feature; the axis is zero
    // where the geometry has none.
    void GetEntityGeometry(IDispatch* entity, double position[3], double axis[3], GeometryKind& kind);
    // Assembly coordinates into the occurrence's own; the outputs start as the inputs, so a failed
    // transform hands out the inputs.
    void ToOccurrenceLocal(IDispatch* occurrence, const double position[3], const double axis[3],
                           double localPosition[3], double localAxis[3]);
    double GetConstraintOffset(long constraintType, IDispatch* constraint);
    static std::string HashText(const std::string& text);
    // String `id` of the add-in's table with "%1" and "%2" replaced.
    static mfc::CString Message(UINT id, const std::wstring& first = {}, const std::wstring& second = {});
    // A temporary invisible part document holding the occurrence's bodies in its own coordinates.
    HRESULT CreateBodyPart(IDispatch* occurrence, IDispatch* partDocument, IDispatch* partDefinition,
                           latebound::Object& newDocument, latebound::Object& newDefinition);

    const std::string& OutputFolder() const { return outputFolder; }
    long MassUnitCode() const { return massUnitCode; }
    long LengthUnitCode() const { return lengthUnitCode; }
    double LinearTolerance() const { return linearTolerance; }
    double AngularTolerance() const { return angularTolerance; }
    double RelativeTolerance() const { return relativeTolerance; }
    long InventorVersion() const { return inventorVersion; }

  protected:
    // Wide text of Inventor as narrow text of the local code page.
    static std::string Narrow(const std::wstring& text);
    static void Log(int line, const std::string& text);
    // Logs the text under this class's name and throws it.
    [[noreturn]] static void Fail(int line, const std::string& text);

    latebound::Object application;
    latebound::Object referenceKeys;
    latebound::Object transientGeometry;
    latebound::Object assemblyDocument;
    std::string outputFolder;
    std::string xmlFilePath;
    long massUnitCode = 0;
    long lengthUnitCode = 0;
    bool savedApplicationFlag = false;
    double linearTolerance = 1e-5;
    double angularTolerance = 1e-5;
    double relativeTolerance = 1e-12;
    long inventorVersion = 0;

  private:
    void GetSurfaceGeometry(IDispatch* geometry, long surfaceType, double position[3], double axis[3]);
    void GetCurveGeometry(IDispatch* geometry, long curveType, double position[3], double axis[3]);
    HRESULT CopyUnitsOfMeasure(IDispatch* source, IDispatch* target);
    HRESULT CopyMaterials(IDispatch* sourceDefinition, IDispatch* targetDefinition);
};
