#pragma once

#include "creo_toolkit/Types.h"

// Features of a solid, in the order the toolkit visits them. Visits may nest.
typedef enum {
    PRO_FEAT_FIRST_FEAT = 900,
    PRO_FEAT_DATUM = 923,
    PRO_FEAT_CSYS = 979,
    PRO_FEAT_COMPONENT = 1000,
} ProFeattype;

typedef enum {
    PRO_FEAT_ACTIVE = 0,
    PRO_FEAT_INACTIVE = 1,
    PRO_FEAT_FAMTAB_SUPPRESSED = 2,
    PRO_FEAT_SIMP_REP_SUPPRESSED = 3,
    PRO_FEAT_PROG_SUPPRESSED = 4,
    PRO_FEAT_SUPPRESSED = 5,
    PRO_FEAT_UNREGENERATED = 6,
} ProFeatStatus;

// The filter returns PRO_TK_CONTINUE to pass a feature over and PRO_TK_NO_ERROR to visit it. The
// action returns PRO_TK_NO_ERROR to go on; any other status ends the visit and is returned.
typedef ProError (*ProFeatureFilterAction)(ProFeature* feature, ProAppData data);
typedef ProError (*ProFeatureVisitAction)(ProFeature* feature, ProError status, ProAppData data);

CREO_TOOLKIT_API ProError ProSolidFeatVisit(ProSolid solid, ProFeatureVisitAction action,
                                            ProFeatureFilterAction filter, ProAppData data);
CREO_TOOLKIT_API ProError ProFeatureTypeGet(ProFeature* feature, ProFeattype* type);
CREO_TOOLKIT_API ProError ProFeatureStatusGet(ProFeature* feature, ProFeatStatus* status);
CREO_TOOLKIT_API ProError ProFeatureVisibilityGet(ProFeature* feature, ProBoolean* visible);
