#pragma once

#include <string>

// The plug-in's binding of the flat interface library. Start-up loads the library once; each
// function is looked up in it on its first call. A function that cannot be bound answers 1, as
// the library does for a failure it caught.
namespace proe2mb::VyrApiLink {

// Loads "vyr_api.dll" from `folder`, or through the platform's search when `folder` is empty.
// The library then stays loaded for the life of the process. Returns false (and the loader's
// text in `error`) when it cannot be loaded; a library loaded before is kept then.
bool Load(const std::string& folder, std::string& error);
bool Loaded();

int ConnectToTalvox();
int DisconnectFromTalvox();
// Null topic: the host's default help.
int OpenHelp(const char* topic);
int OpenDemo();

}  // namespace proe2mb::VyrApiLink
