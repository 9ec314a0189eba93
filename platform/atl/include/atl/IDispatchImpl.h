#pragma once

#include <vector>

#include "com/DispatchNames.h"

namespace atl {

// One member of a dispatch interface: its name, DISPID, the kinds of call it takes and the code
// that unpacks the arguments and calls the member on the object.
template <class Owner>
struct DispatchMember {
    const wchar_t* name;
    DISPID id;
    WORD kinds;
    HRESULT (*invoke)(Owner& owner, DISPPARAMS& params, VARIANT* result);
};

// IDispatch of a dual interface, over the DISPID table `Owner::dispatchMembers()` written in C++
// (there is no type-library compiler here): names found without regard to case, calls checked for
// their kind, no type information.
template <class Owner, class Interface>
class IDispatchImpl : public Interface {
  public:
    HRESULT GetTypeInfoCount(UINT* count) override { return com::DispatchNames::typeInfoCount(count); }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        return com::DispatchNames::noTypeInfo(info);
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID, DISPID* dispIds) override {
        return com::DispatchNames::find(Owner::dispatchMembers(), riid, names, nameCount, dispIds);
    }
    HRESULT Invoke(DISPID dispId, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO*, UINT*) override {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        for (const DispatchMember<Owner>& member : Owner::dispatchMembers())
            if (member.id == dispId) {
                if ((member.kinds & flags) == 0)
                    return DISP_E_MEMBERNOTFOUND;
                return member.invoke(static_cast<Owner&>(*this), params != nullptr ? *params : none, result);
            }
        return DISP_E_MEMBERNOTFOUND;
    }
};

}  // namespace atl
