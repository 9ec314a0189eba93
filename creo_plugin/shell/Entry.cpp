// The entries the CAD session calls when it loads and unloads the plug-in module, and the one
// application object, built when the module is loaded.
#include <cwchar>
#include <iostream>
#include <string>

#include "AddinApp.h"
#include "BuildVariant.h"
#include "MessageTexts.h"
#include "creo_toolkit/Application.h"
#include "platform/Visibility.h"

namespace {

proe2mb::AddinApp theApp;

constexpr std::size_t kErrorTextRoom = 80;

}  // namespace

// Only the build for the main toolkit release writes its start arguments.
constexpr bool kWritesArguments = !build::older && build::release == 70;

#ifdef CREO_PLUGIN_OLDER_BUILD
#ifndef CREO_PLUGIN_FILE_NAME
#define CREO_PLUGIN_FILE_NAME "creo_plugin.dll"
#endif
// What the older host reads about the plug-in it loads.
extern "C" {
VYR_VISIBLE extern const char creo_plugin_version[] = "4.0.0";
VYR_VISIBLE extern const char creo_plugin_build_date[] = __DATE__;
VYR_VISIBLE extern const char creo_plugin_relative_path[] = "bin\\win64\\" CREO_PLUGIN_FILE_NAME;
}
#endif

int user_initialize(int argc, char* argv[], char* version, char* build, wchar_t errorText[80]) {
    if (kWritesArguments) {
        for (int i = 0; i < argc; ++i)
            std::cout << "   argv[" << i << "]: " << (argv[i] ? argv[i] : "") << "\n";
        std::cout.flush();
    }
    std::string message;
    int result = theApp.Initialize(version, build, message);
    if (errorText != nullptr) {
        // The session's room is fixed; a longer text is cut, never overrun.
        std::wstring text = proe2mb::ToWide(message);
        if (text.size() > kErrorTextRoom - 1)
            text.resize(kErrorTextRoom - 1);
        std::wmemcpy(errorText, text.c_str(), text.size() + 1);
    }
    return result;
}

void user_terminate() {
    theApp.Terminate();
}

extern "C" VYR_VISIBLE int user_initialize_plus(int argc, char* argv[], char* version, char* build,
                                                wchar_t errorText[80]) {
    return user_initialize(argc, argv, version, build, errorText);
}

extern "C" VYR_VISIBLE void user_terminate_plus() {
    user_terminate();
}
