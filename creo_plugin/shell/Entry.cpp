// The entries the CAD session calls when it loads and unloads the plug-in module, and the one
// application object, built when the module is loaded.
#include <cwchar>
#include <iostream>
#include <string>

#include "AddinApp.h"
#include "MessageTexts.h"
#include "creo_toolkit/Application.h"
#include "platform/Visibility.h"

namespace {

proe2mb::AddinApp theApp;

constexpr std::size_t kErrorTextRoom = 80;

}  // namespace

int user_initialize(int argc, char* argv[], char* version, char* build, wchar_t errorText[80]) {
    for (int i = 0; i < argc; ++i)
        std::cout << "   argv[" << i << "]: " << (argv[i] ? argv[i] : "") << "\n";
    std::cout.flush();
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
