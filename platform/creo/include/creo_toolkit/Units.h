#pragma once

#include "creo_toolkit/Types.h"

// Unit systems of models and their units.
typedef struct {
    ProMdl owner;
    ProName name;
} ProUnitsystem;

typedef enum {
    PRO_UNITSYSTEM_MLT = 1,  // mass, length, time
    PRO_UNITSYSTEM_FLT = 2,  // force, length, time
} ProUnitsystemType;

typedef enum {
    PRO_UNITTYPE_LENGTH = 0,
    PRO_UNITTYPE_MASS = 1,
    PRO_UNITTYPE_FORCE = 2,
    PRO_UNITTYPE_TIME = 3,
    PRO_UNITTYPE_TEMPERATURE = 4,
} ProUnitType;

typedef struct {
    ProMdl owner;
    ProName name;
} ProUnititem;

CREO_TOOLKIT_API ProError ProMdlPrincipalunitsystemGet(ProMdl model, ProUnitsystem* system);
CREO_TOOLKIT_API ProError ProUnitsystemTypeGet(ProUnitsystem* system, ProUnitsystemType* type);
CREO_TOOLKIT_API ProError ProUnitsystemUnitGet(ProUnitsystem* system, ProUnitType type, ProUnititem* unit);

// How one unit converts to its reference unit: value in reference = value * scale + offset.
typedef struct {
    double scale;
    double offset;
} ProUnitConversion;

// The conversion of `unit` into its reference unit, which is handed out in `reference`. A base
// unit is its own reference (scale 1); a unit the session does not know gives E_NOT_FOUND.
CREO_TOOLKIT_API ProError ProUnitConversionGet(ProUnititem* unit, ProUnitConversion* conversion,
                                               ProUnititem* reference);
