#pragma once

// The whole COM and OLE layer.
#include "com/Automation.h"
#include "com/Bstr.h"
#include "com/CodeConversion.h"
#include "com/ComBstr.h"
#include "com/ComFaults.h"
#include "com/ComPtr.h"
#include "com/ComTypes.h"
#include "com/ComVariant.h"
#include "com/Guid.h"
#include "com/IClassFactory.h"
#include "com/IDispatch.h"
#include "com/IUnknown.h"
#include "com/Ole.h"
#include "com/Registry.h"
#include "com/StaticClassFactory.h"
#include "com/ServerExports.h"
