#pragma once

// The ATL-style layer: smart pointers and values, object root and objects, coclasses, the DLL
// module with its object map, dispatch and event-sink implementations, the registrar and the COM
// errors.
#include "atl/CAtlException.h"
#include "atl/CAtlModule.h"
#include "atl/CComBSTR.h"
#include "atl/CComClassFactory.h"
#include "atl/CComCoClass.h"
#include "atl/CComObject.h"
#include "atl/CComObjectRoot.h"
#include "atl/CComPtr.h"
#include "atl/CComVariant.h"
#include "atl/ComError.h"
#include "atl/IDispEventImpl.h"
#include "atl/IDispatchImpl.h"
#include "atl/Registrar.h"
#include "atl/TypeLibRegistration.h"
