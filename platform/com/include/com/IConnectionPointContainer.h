#pragma once

#include "com/IConnectionPoint.h"

// {B196B284-BAB4-101A-B69C-00AA00341D07}
inline constexpr IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// Enumeration of connection points is not offered here; the interface is only named.
class IEnumConnectionPoints;

// A source object: finds its connection point for an outgoing interface.
class IConnectionPointContainer : public IUnknown {
  public:
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) = 0;

  protected:
    ~IConnectionPointContainer() = default;
};
