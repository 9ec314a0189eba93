#pragma once

#include "com/IDispatch.h"

// The classes of the probe server, shared with the tests that create them.

// {7D3C1A20-5B6E-4F81-9A2B-3C4D5E6F7A81}
constexpr CLSID kWidgetClass = {0x7D3C1A20, 0x5B6E, 0x4F81, {0x9A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F, 0x7A, 0x81}};
// {7D3C1A20-5B6E-4F81-9A2B-3C4D5E6F7A82}
constexpr CLSID kSoloClass = {0x7D3C1A20, 0x5B6E, 0x4F81, {0x9A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F, 0x7A, 0x82}};
// {7D3C1A20-5B6E-4F81-9A2B-3C4D5E6F7A83}
constexpr IID IID_IWidget = {0x7D3C1A20, 0x5B6E, 0x4F81, {0x9A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F, 0x7A, 0x83}};

constexpr DISPID kWidgetSize = 1;
constexpr DISPID kWidgetGrow = 2;

class IWidget : public IDispatch {
  public:
    virtual HRESULT get_Size(LONG* size) = 0;
    virtual HRESULT Grow(LONG by) = 0;

  protected:
    ~IWidget() = default;
};
