#pragma once

#include "com/Guid.h"

// The add-in's own identifiers (class, dual interface, type library) and the DISPIDs of its
// interface's members.

// {B7D0C1E2-4A3F-4E5B-9C6D-7E8F9A0B1C2D}
constexpr CLSID CLSID_Inventor2MbAddInServer = {
    0xB7D0C1E2, 0x4A3F, 0x4E5B, {0x9C, 0x6D, 0x7E, 0x8F, 0x9A, 0x0B, 0x1C, 0x2D}};
// {B7D0C1E2-4A3F-4E5B-9C6D-7E8F9A0B1C2E}
constexpr IID IID_IInventor2MbAddInServer = {
    0xB7D0C1E2, 0x4A3F, 0x4E5B, {0x9C, 0x6D, 0x7E, 0x8F, 0x9A, 0x0B, 0x1C, 0x2E}};
// {B7D0C1E2-4A3F-4E5B-9C6D-7E8F9A0B1C2F}
constexpr GUID LIBID_inventor_addinLib = {
    0xB7D0C1E2, 0x4A3F, 0x4E5B, {0x9C, 0x6D, 0x7E, 0x8F, 0x9A, 0x0B, 0x1C, 0x2F}};

namespace addin_dispid {
constexpr DISPID Activate = 1;
constexpr DISPID Deactivate = 2;
constexpr DISPID ExecuteCommand = 3;
constexpr DISPID Automation = 4;
}  // namespace addin_dispid
