#pragma once

#include "creo_toolkit/Components.h"
#include "creo_toolkit/Types.h"

// What a constraint refers to on either side: a selection, naming a model item reached through a
// component path from the assembly that holds the constraint. A constraint's selections belong to
// its constraint array and go with it.
typedef struct CreoSelectionHandle* ProSelection;

CREO_TOOLKIT_API ProError ProAsmcompconstraintAsmreferenceGet(ProAsmcompconstraint constraint,
                                                              ProSelection* reference);
CREO_TOOLKIT_API ProError ProAsmcompconstraintCompreferenceGet(ProAsmcompconstraint constraint,
                                                               ProSelection* reference);
// The path from the holding assembly (its owner) to the component whose item is meant; no ids when
// the item belongs to the holding assembly itself.
CREO_TOOLKIT_API ProError ProSelectionAsmcomppathGet(ProSelection selection, ProAsmcomppath* path);
// The item, owned by the model the path leads to.
CREO_TOOLKIT_API ProError ProSelectionModelitemGet(ProSelection selection, ProModelitem* item);
