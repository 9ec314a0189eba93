#pragma once

namespace inventor {

// How a member fails when a test asks it to.
enum class FailureKind {
    Hresult,        // the call returns the rule's HRESULT
    ComError,       // DISP_E_EXCEPTION with an EXCEPINFO carrying the rule's HRESULT and text
    UnknownDispid,  // the object does not know the member (DISP_E_MEMBERNOTFOUND, or an unknown name)
    EmptyVariant,   // success with a VT_EMPTY result
    NullObject,     // success with a null VT_DISPATCH result
};

}  // namespace inventor
