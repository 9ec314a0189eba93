#pragma once

#include "creo_toolkit/Types.h"

// Models in session: names, types, the current model, model items and version stamps.
CREO_TOOLKIT_API ProError ProMdlCurrentGet(ProMdl* model);
CREO_TOOLKIT_API ProError ProMdlMdlnameGet(ProMdl model, ProMdlName name);
// The older call: the name cut to the room of a ProName.
CREO_TOOLKIT_API ProError ProMdlNameGet(ProMdl model, ProName name);
CREO_TOOLKIT_API ProError ProMdlTypeGet(ProMdl model, ProMdlType* type);
CREO_TOOLKIT_API ProError ProMdlToModelitem(ProMdl model, ProModelitem* item);
// The name of a feature (component), a coordinate system, or a model.
CREO_TOOLKIT_API ProError ProModelitemNameGet(const ProModelitem* item, ProName name);

typedef struct CreoVerstampHandle* ProVerstamp;
CREO_TOOLKIT_API ProError ProVerstampAlloc(ProVerstamp* stamp);
CREO_TOOLKIT_API ProError ProMdlVerstampGet(ProMdl model, ProVerstamp* stamp);
// E_NOT_FOUND when the stamp holds no text; the text is freed with ProVerstampStringFree.
CREO_TOOLKIT_API ProError ProVerstampStringGet(ProVerstamp stamp, char** text);
CREO_TOOLKIT_API ProError ProVerstampStringFree(char** text);
CREO_TOOLKIT_API ProError ProVerstampFree(ProVerstamp* stamp);
