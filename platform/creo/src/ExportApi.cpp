/*
 * Writes models as STEP or STL and records the attempts with their outcome in the session. An
 * entry point first obtains the session and any injected error, then hands over to writeStep or
 * writeStl, which settle the status, record the call and return it. STL of an unmoved part comes
 * straight from its geometry; for an assembly or a transformed part, the triangles of the parts
 * are gathered in one mesh, which is written last. Without a current session the call ends before
 * anything is recorded.
 */
#include <cstdio>

#include "Internal.h"
#include "MatrixMath.h"
#include "StlMesh.h"
#include "platform/CodePage.h"

using namespace creo;
using namespace creo::detail;

namespace {

// File names reach this file system, and Open CASCADE, in UTF-8: the name on disk is the name the
// exporter gave, whatever the local code page.
std::string fileSystemName(const wchar_t* fileName) {
    // A null name becomes an empty one so that the attempt can still be recorded; the callers test
    // the pointer itself before writing.
    return fileName ? platform::CodePage::wideToUtf8(fileName) : std::string();
}

// Names the object of a call for session->enter; a handle that finds no model gives an empty key.
std::string modelKey(Session& session, ProMdl handle) {
    Model* model = session.model(handle);
    return model ? model->narrowName() : std::string();
}

// Writes STEP into the working directory: the file name is relative to it.
ProError writeStep(Session& session, const char* call, ProMdl handle, const wchar_t* fileName, int type,
                   ProError injected) {
    Model* model = session.model(handle);
    ExportCall record;
    record.call = call;
    record.model = model ? model->narrowName() : std::string();
    record.fileName = fileSystemName(fileName);
    record.type = type;
    // The first reason to refuse decides the status: an injected error, then bad inputs, then a
    // model without geometry, and last a failed write. With an injected error the geometry is not
    // touched, so no file appears.
    ProError status = injected;
    if (status != PRO_TK_NO_ERROR) {
        // refused by the test
    } else if (model == nullptr || fileName == nullptr || type != PRO_INTF_EXPORT_STEP)
        status = PRO_TK_BAD_INPUTS;
    else if (!model->geometry)
        status = PRO_TK_E_NOT_FOUND;
    else if (!model->geometry->writeStep(record.fileName))
        status = PRO_TK_CANT_WRITE;
    record.written = status == PRO_TK_NO_ERROR;
    session.recordExport(record);
    return status;
}

void copyMatrix(const ProMatrix from, Matrix4& to) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            to[r][c] = from[r][c];
}

// Decides in writeTriangles whether a part can skip the temporary file and the mesh.
bool isIdentity(const Matrix4& m) {
    return m == identityMatrix();
}

// Has the part's geometry write its own file, then places it by `transform` into `mesh`.
bool appendPart(const Model& part, const std::string& path, const ExportCall& record,
                const Matrix4& transform, StlMesh& mesh) {
    if (!part.geometry)
        return false;
    // The geometry can only write to a file, so its triangles take a detour: for "box.stl" they go
    // to "box.stl.part" and are read back from there. All parts of an assembly use this same name,
    // which works because each file is removed before the next part is written.
    const std::string own = path + ".part";
    const bool read =
        part.geometry->writeStl(own, record.chordHeight, record.angleControl) && mesh.append(own, transform);
    // Runs after a failure too, so that a half-written file does not stay beside the export.
    std::remove(own.c_str());
    return read;
}

// Every active part below `assembly`, placed into the assembly's coordinates as
// ProAsmcomppathTrfGet places it, then by `transform`.
bool appendAssembly(const Model& assembly, const std::string& path, const ExportCall& record,
                    const Matrix4& transform, StlMesh& mesh) {
    for (const Component& component : assembly.features()) {
        // Skipping a suppressed component drops everything below it as well. Other states, such as
        // unregenerated, are still placed.
        if (component.featureType != PRO_FEAT_COMPONENT || component.model == nullptr ||
            component.status == PRO_FEAT_SUPPRESSED)
            continue;
        // The component's own placement comes first and the outer transform second. The product
        // becomes the outer transform of the next level, so a part two levels down passes through
        // its own placement, then its sub-assembly's, then the caller's.
        const Matrix4 placed = multiply(scaledPlacement(component, assembly), transform);
        const bool added = component.model->isAssembly()
                               ? appendAssembly(*component.model, path, record, placed, mesh)
                               : appendPart(*component.model, path, record, placed, mesh);
        // One part that cannot be added ends the whole walk. The target file is not yet begun
        // then, as writeTriangles writes it after the walk.
        if (!added)
            return false;
    }
    return true;
}

// A part without a placement is written by its geometry directly; an assembly, or a part scaled
// or moved by the transform, through the triangles of its parts.
ProError writeTriangles(const Model& model, const ExportCall& record) {
    // Asked of parts alone: an assembly gets its triangles from its components and needs no
    // geometry of its own.
    if (!model.isAssembly() && !model.geometry)
        return PRO_TK_E_NOT_FOUND;
    if (!model.isAssembly() && isIdentity(record.transform))
        return model.geometry->writeStl(record.fileName, record.chordHeight, record.angleControl)
                   ? PRO_TK_NO_ERROR
                   : PRO_TK_CANT_WRITE;
    StlMesh mesh;
    const bool collected = model.isAssembly()
                               ? appendAssembly(model, record.fileName, record, record.transform, mesh)
                               : appendPart(model, record.fileName, record, record.transform, mesh);
    if (!collected)
        return PRO_TK_CANT_WRITE;
    // An assembly whose components are all suppressed, or that has none, collects successfully but
    // yields no triangles; it is reported as not found instead of leaving an empty file.
    if (mesh.size() == 0)
        return PRO_TK_E_NOT_FOUND;
    return mesh.write(record.fileName) ? PRO_TK_NO_ERROR : PRO_TK_CANT_WRITE;
}

// Takes the record by value and completes it: the caller has set the call, type, transform and
// tolerances, and the model, file name and outcome are added here.
ProError writeStl(Session& session, ExportCall record, ProMdl handle, const wchar_t* fileName,
                  ProError injected) {
    Model* model = session.model(handle);
    record.model = model ? model->narrowName() : std::string();
    record.fileName = fileSystemName(fileName);
    ProError status = injected;
    if (status != PRO_TK_NO_ERROR) {
        // refused by the test
    } else if (model == nullptr || fileName == nullptr || record.type != PRO_INTF_EXPORT_STL)
        status = PRO_TK_BAD_INPUTS;
    else
        status = writeTriangles(*model, record);
    record.written = status == PRO_TK_NO_ERROR;
    session.recordExport(record);
    return status;
}

// Exporter calls are recorded also when a test makes them fail, so that every attempt is seen.
#define CREO_ENTER_RECORDED(call, keyExpression)           \
    ::creo::Session* session = ::creo::Session::current(); \
    if (session == nullptr)                                \
        return PRO_TK_BAD_CONTEXT;                         \
    static const ::creo::CallSlot callSlot(call);          \
    const ProError injected = session->enter(callSlot, [&]() -> std::string { return keyExpression; })

}  // namespace

CREO_TOOLKIT_API ProError ProOutputFileWrite(ProMdl model, const wchar_t* fileName, int type, ProAppData,
                                             ProAppData, ProAppData, ProAppData) {
    CREO_ENTER_RECORDED("ProOutputFileWrite", modelKey(*session, model));
    return writeStep(*session, "ProOutputFileWrite", model, fileName, type, injected);
}

CREO_TOOLKIT_API ProError ProOutputFileMdlnameWrite(ProMdl model, const wchar_t* fileName, int type,
                                                    ProAppData, ProAppData, ProAppData, ProAppData) {
    CREO_ENTER_RECORDED("ProOutputFileMdlnameWrite", modelKey(*session, model));
    return writeStep(*session, "ProOutputFileMdlnameWrite", model, fileName, type, injected);
}

CREO_TOOLKIT_API ProError ProIntfSliceFileWithOptionsMdlnameExport(ProMdl model, const wchar_t* fileName,
                                                                   int type, double quality[3], int flags,
                                                                   ProMatrix transform, ProAppData) {
    CREO_ENTER_RECORDED("ProIntfSliceFileWithOptionsMdlnameExport", modelKey(*session, model));
    ExportCall record;
    record.call = "ProIntfSliceFileWithOptionsMdlnameExport";
    record.type = type;
    record.flags = flags;
    // The three quality values are recorded but do not steer the mesh; chordHeight and
    // angleControl keep the values a new ExportCall has.
    if (quality != nullptr)
        for (int i = 0; i < 3; ++i)
            record.quality[i] = quality[i];
    // Returning here bypasses writeStl, which otherwise does the recording, so the attempt is
    // recorded on the spot.
    if (quality == nullptr || transform == nullptr) {
        session->recordExport(record);
        return PRO_TK_BAD_INPUTS;
    }
    copyMatrix(transform, record.transform);
    return writeStl(*session, record, model, fileName, injected);
}

CREO_TOOLKIT_API ProError ProIntfSliceFileExport(ProMdl model, const wchar_t* fileName, int type,
                                                 double chordHeight, double angleControl, ProMatrix transform,
                                                 ProCsys) {
    CREO_ENTER_RECORDED("ProIntfSliceFileExport", modelKey(*session, model));
    ExportCall record;
    record.call = "ProIntfSliceFileExport";
    record.type = type;
    record.chordHeight = chordHeight;
    record.angleControl = angleControl;
    // The matrix must be present before copyMatrix reads its sixteen elements; the refused call is
    // recorded here because writeStl is not reached.
    if (transform == nullptr) {
        session->recordExport(record);
        return PRO_TK_BAD_INPUTS;
    }
    copyMatrix(transform, record.transform);
    return writeStl(*session, record, model, fileName, injected);
}
