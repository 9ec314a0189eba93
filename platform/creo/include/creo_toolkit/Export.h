#pragma once

#include "creo_toolkit/Types.h"

// The session's own file exporters: they write into the working directory.
typedef enum {
    PRO_INTF_EXPORT_STL = 11,
    PRO_INTF_EXPORT_STEP = 22,
} ProIntfExportType;

// `type` 22 writes STEP; the four further arguments are options the exporter may ignore.
CREO_TOOLKIT_API ProError ProOutputFileWrite(ProMdl model, const wchar_t* fileName, int type, ProAppData arg1,
                                             ProAppData arg2, ProAppData arg3, ProAppData arg4);
// The newer name of ProOutputFileWrite; the same arguments.
CREO_TOOLKIT_API ProError ProOutputFileMdlnameWrite(ProMdl model, const wchar_t* fileName, int type,
                                                    ProAppData arg1, ProAppData arg2, ProAppData arg3,
                                                    ProAppData arg4);

// Triangulated export (`type` 11: STL). `quality` holds three values; `flags` are option bits.
CREO_TOOLKIT_API ProError ProIntfSliceFileWithOptionsMdlnameExport(ProMdl model, const wchar_t* fileName,
                                                                   int type, double quality[3], int flags,
                                                                   ProMatrix transform, ProAppData reserved);
// The older triangulated export with chord height and angle control; `csys` may be null.
CREO_TOOLKIT_API ProError ProIntfSliceFileExport(ProMdl model, const wchar_t* fileName, int type,
                                                 double chordHeight, double angleControl, ProMatrix transform,
                                                 ProCsys csys);
