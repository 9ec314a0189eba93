#pragma once

#include "com/Guid.h"

// Every interface and class identifier of the stand-in in one place. The application interface and
// the event interfaces carry the identifiers the add-in binds to; the others are our own.

// {83A33D22-27C5-11CE-BFD4-00400513BB57}
inline constexpr IID IID_ISldWorks = {
    0x83A33D22, 0x27C5, 0x11CE, {0xBF, 0xD4, 0x00, 0x40, 0x05, 0x13, 0xBB, 0x57}};

// Event interfaces (dispinterfaces the add-in's sinks implement).
// {83A33D22-37C5-11CE-BFD4-00400513BB57}
inline constexpr IID DIID_DSldWorksEvents = {
    0x83A33D22, 0x37C5, 0x11CE, {0xBF, 0xD4, 0x00, 0x40, 0x05, 0x13, 0xBB, 0x57}};
// {83A33D32-37C5-11CE-BFD4-00400513BB57}
inline constexpr IID DIID_DPartDocEvents = {
    0x83A33D32, 0x37C5, 0x11CE, {0xBF, 0xD4, 0x00, 0x40, 0x05, 0x13, 0xBB, 0x57}};
// {83A33D35-37C5-11CE-BFD4-00400513BB57}
inline constexpr IID DIID_DAssemblyDocEvents = {
    0x83A33D35, 0x37C5, 0x11CE, {0xBF, 0xD4, 0x00, 0x40, 0x05, 0x13, 0xBB, 0x57}};
// {83A33D34-37C5-11CE-BFD4-00400513BB57}
inline constexpr IID DIID_DDrawingDocEvents = {
    0x83A33D34, 0x37C5, 0x11CE, {0xBF, 0xD4, 0x00, 0x40, 0x05, 0x13, 0xBB, 0x57}};
// {83A33D4C-37C5-11CE-BFD4-00400513BB57}
inline constexpr IID DIID_DModelViewEvents = {
    0x83A33D4C, 0x37C5, 0x11CE, {0xBF, 0xD4, 0x00, 0x40, 0x05, 0x13, 0xBB, 0x57}};

// Our own identifiers: one family, told apart by the first field (the application side uses it too).
#define SW_STANDIN_IID(first)                              \
    {                                                      \
        first, 0x5157, 0x4D10, {                           \
            0xA0, 0x57, 0x53, 0x57, 0x53, 0x54, 0x4E, 0x44 \
        }                                                  \
    }

inline constexpr IID IID_IModelDoc2 = SW_STANDIN_IID(0x5E000001);
inline constexpr IID IID_IAssemblyDoc = SW_STANDIN_IID(0x5E000002);
inline constexpr IID IID_IPartDoc = SW_STANDIN_IID(0x5E000003);
inline constexpr IID IID_IConfiguration = SW_STANDIN_IID(0x5E000004);
inline constexpr IID IID_IComponent2 = SW_STANDIN_IID(0x5E000005);
inline constexpr IID IID_IFeature = SW_STANDIN_IID(0x5E000006);
inline constexpr IID IID_IMate2 = SW_STANDIN_IID(0x5E000007);
inline constexpr IID IID_IMateEntity2 = SW_STANDIN_IID(0x5E000008);
inline constexpr IID IID_IMathUtility = SW_STANDIN_IID(0x5E000009);
inline constexpr IID IID_IMathTransform = SW_STANDIN_IID(0x5E00000A);
inline constexpr IID IID_IMathPoint = SW_STANDIN_IID(0x5E00000B);
inline constexpr IID IID_IMathVector = SW_STANDIN_IID(0x5E00000C);
inline constexpr IID IID_IModelDocExtension = SW_STANDIN_IID(0x5E00000D);
inline constexpr IID IID_IMassProperty = SW_STANDIN_IID(0x5E00000E);
// {82071121-8B32-4F51-8983-9304756503E7}: the identifier the add-in asks a user unit for.
inline constexpr IID IID_IUserUnit = {
    0x82071121, 0x8B32, 0x4F51, {0x89, 0x83, 0x93, 0x04, 0x75, 0x65, 0x03, 0xE7}};
// 0x5E0000xx from 0x5E000040 up are left to the application side (menus, frames, views, pages).

// Application side.
inline constexpr IID IID_ISwAddin = SW_STANDIN_IID(0x5E000040);
inline constexpr IID IID_IFrame = SW_STANDIN_IID(0x5E000041);
inline constexpr IID IID_IModelView = SW_STANDIN_IID(0x5E000042);
inline constexpr IID IID_IPropertyManagerPage2 = SW_STANDIN_IID(0x5E000043);
inline constexpr IID IID_IPropertyManagerPageGroup = SW_STANDIN_IID(0x5E000044);
inline constexpr IID IID_IPropertyManagerPageControl = SW_STANDIN_IID(0x5E000045);
inline constexpr IID IID_IPropertyManagerPageOption = SW_STANDIN_IID(0x5E000046);
inline constexpr IID IID_IPropertyManagerPageTextbox = SW_STANDIN_IID(0x5E000047);
inline constexpr IID IID_IPropertyManagerPage2Handler2 = SW_STANDIN_IID(0x5E000048);
