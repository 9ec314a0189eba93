#pragma once

// Basic values and handles of the CAD session's toolkit interface. Every function of the interface
// returns a ProError; 0 is success. Texts cross the interface as wide characters.

#include <wchar.h>

#include "platform/Visibility.h"

#ifdef __cplusplus
#define CREO_TOOLKIT_EXTERN extern "C"
#else
#define CREO_TOOLKIT_EXTERN
#endif
#define CREO_TOOLKIT_API CREO_TOOLKIT_EXTERN VYR_VISIBLE

typedef enum {
    PRO_TK_NO_ERROR = 0,
    PRO_TK_GENERAL_ERROR = -1,
    PRO_TK_BAD_INPUTS = -2,
    PRO_TK_USER_ABORT = -3,
    PRO_TK_E_NOT_FOUND = -4,
    PRO_TK_E_FOUND = -5,
    PRO_TK_OUT_OF_MEMORY = -7,
    PRO_TK_CONTINUE = -8,
    PRO_TK_BAD_CONTEXT = -9,
    PRO_TK_NOT_IMPLEMENTED = -10,
    PRO_TK_CANT_WRITE = -27,
    PRO_TK_MSG_USER_QUIT = -30,
} ProError;

typedef enum { PRO_B_FALSE = 0, PRO_B_TRUE = 1 } ProBoolean;

// Text buffers of fixed room, as the toolkit hands them out (terminating zero included).
typedef wchar_t ProName[32];
typedef wchar_t ProMdlName[81];
typedef wchar_t ProLine[81];
typedef wchar_t ProPath[260];
typedef wchar_t ProFileName[261];

typedef double ProVector[3];
typedef double ProPoint3d[3];
typedef double ProMatrix[4][4];
typedef ProPoint3d ProOutline[2];

typedef void* ProAppData;

// A model in session (part or assembly). A solid is a model with geometry or components.
typedef struct CreoModelHandle* ProMdl;
typedef ProMdl ProSolid;
typedef ProMdl ProAssembly;

typedef enum {
    PRO_MDL_UNUSED = 0,
    PRO_MDL_ASSEMBLY = 1,
    PRO_MDL_PART = 2,
    PRO_MDL_DRAWING = 3,
} ProMdlType;

// Item types of model items. Values below are the ones the exporter relies on.
typedef enum {
    PRO_TYPE_UNUSED = 0,
    PRO_ASSEMBLY = 1,
    PRO_PART = 2,
    PRO_FEATURE = 3,
    PRO_SURFACE = 5,
    PRO_EDGE = 6,
    PRO_AXIS = 21,
    PRO_CURVE = 62,
    PRO_POINT = 66,
    PRO_EDGE_START = 71,
    PRO_EDGE_END = 72,
    PRO_CRV_START = 74,
    PRO_CRV_END = 75,
    PRO_CSYS = 80,
} ProType;

// One item of a model: a feature, a component, a coordinate system, or the model itself.
typedef struct {
    int type;
    int id;
    ProMdl owner;
} ProModelitem;

typedef ProModelitem ProFeature;
typedef ProModelitem ProAsmcomp;
typedef ProModelitem ProGeomitem;

// A chain of component ids from an owner assembly down to one component.
#define PRO_MAX_ASSEM_LEVEL 25
typedef int ProIdTable[PRO_MAX_ASSEM_LEVEL];
typedef struct {
    ProSolid owner;
    ProIdTable comp_id_table;
    int table_num;
} ProAsmcomppath;

// A coordinate system of a model.
typedef struct CreoCsysHandle* ProCsys;

// A toolkit array (see Arrays.h).
typedef void* ProArray;
