#pragma once

#include "com/Guid.h"

// The host's automation server as the system sees it: an in-process server registered under its
// ProgID, whose automation object runs command texts through its method "Execute".
namespace talvox {

constexpr const char* kProgId = "Talvox.AutoServer";
constexpr const wchar_t* kProgIdWide = L"Talvox.AutoServer";
constexpr const wchar_t* kExecuteName = L"Execute";
constexpr DISPID kExecuteDispId = 1;

// {5C7D2E91-3B4A-4F6E-8D1C-A2B3C4D5E6F7}
constexpr CLSID kServerClass = {0x5C7D2E91, 0x3B4A, 0x4F6E, {0x8D, 0x1C, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};

// The server library, by its Windows name.
constexpr const char* kServerLibrary = "talvox_autoserver.dll";

// Environment variables the server reads at every call.
constexpr const char* kLogVariable = "TALVOX_AUTOSERVER_LOG";          // file that receives each command
constexpr const char* kControlVariable = "TALVOX_AUTOSERVER_CONTROL";  // control file, see README
constexpr const char* kModeVariable = "TALVOX_AUTOSERVER_MODE";        // normal, refuse or absent
constexpr const char* kCloseAfterVariable = "TALVOX_AUTOSERVER_CLOSE_AFTER";  // commands a host answers

}  // namespace talvox

// Counts kept by the server library (read with platform::Library): host objects made since the
// library was loaded, and those still alive.
extern "C" {
using TalvoxServerCountFunction = int (*)();
}
constexpr const char* kTalvoxCreatedFunction = "talvox_autoserver_created";
constexpr const char* kTalvoxLiveFunction = "talvox_autoserver_live";
