#pragma once

// The toolkit release this build of the exporter is made for. The builds differ in a few calls;
// every call exists in the toolkit, so each branch is compiled in every build.
#ifndef CREO_PLUGIN_RELEASE
#define CREO_PLUGIN_RELEASE 70
#endif

namespace build {

#ifdef CREO_PLUGIN_OLDER_BUILD
inline constexpr bool older = true;
inline constexpr int release = 0;
#else
inline constexpr bool older = false;
inline constexpr int release = CREO_PLUGIN_RELEASE;
#endif

// Mass properties with the mode and density arguments (the 5.0, 9.0 and older builds ask without).
inline constexpr bool massWithDensity = !older && release != 50 && release != 90;
// Newer names of the STEP writer and the constraint query.
inline constexpr bool mdlnameFileWrite = release == 90;
inline constexpr bool constraintsWithComppath = release == 90;
// The older build reads names, appearances and STL through the older calls.
inline constexpr bool olderCalls = older;

}  // namespace build
