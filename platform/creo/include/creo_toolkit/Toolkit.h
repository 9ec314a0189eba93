#pragma once

// The whole toolkit interface of the CAD session.
#include "creo_toolkit/Appearance.h"
#include "creo_toolkit/Arrays.h"
#include "creo_toolkit/Components.h"
#include "creo_toolkit/Directories.h"
#include "creo_toolkit/Export.h"
#include "creo_toolkit/Features.h"
#include "creo_toolkit/Geometry.h"
#include "creo_toolkit/GeometryItems.h"
#include "creo_toolkit/MassProperties.h"
#include "creo_toolkit/Messages.h"
#include "creo_toolkit/Models.h"
#include "creo_toolkit/Selections.h"
#include "creo_toolkit/Types.h"
#include "creo_toolkit/Units.h"
