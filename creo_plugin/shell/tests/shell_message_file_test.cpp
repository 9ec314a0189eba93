/*
 * Checks the installed message file against a table of the keys in use. The test reads the file
 * once, then looks up each key, compares the placeholder in the key with the one in the text, and
 * measures the filled text where the table gives an argument. A final count comparison makes the
 * check work in both directions, so the table and the file have to be changed together.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShellTestSupport.h"
#include "creo/MessageFile.h"

namespace {

// Every key the plug-in and its exporter name, with the argument it is filled with when the text
// is read into a dialog or a buffer (those texts must fit the toolkit's line; null: shown in the
// message area only, or a label).
struct KeyUse {
    const char* key;
    // An empty string still has its length checked, just with nothing filled in; a null pointer
    // skips that check.
    const char* argument;
};

// Keep each key here once. A duplicate row would raise the count without a matching text in the
// file and break the size comparison at the end of the test.
const KeyUse kKeys[] = {
    {"Dorvantrelle Label", ""},
    {"Dorvantrelle Export Label", nullptr},
    {"Dorvantrelle2G Export Label", nullptr},
    {"Dorvantrelle2G Export Help", nullptr},
    {"Dorvantrelle Settings Label", nullptr},
    {"Dorvantrelle Settings Help", nullptr},
    {"Dorvantrelle Help Label", nullptr},
    {"Dorvantrelle Help Help", nullptr},
    {"Dorvantrelle Demo Label", nullptr},
    {"Dorvantrelle Demo Help", nullptr},
    {"Dorvantrelle About Label", ""},
    {"Dorvantrelle About Help", nullptr},
    {"Dorvantrelle USER %0s", "Kestrane Multibody Link Version 7.4"},
    {"Dorvantrelle NoCurrentAssem", ""},
    {"Dorvantrelle ChooseDirPrompt", nullptr},
    {"Dorvantrelle AbortExport", nullptr},
    {"Dorvantrelle InvalidDirectory", ""},
    {"Dorvantrelle FileNamePrompt %0s", nullptr},
    {"Dorvantrelle TALVOXConnectError", ""},
    {"Dorvantrelle TALVOXDisConnectError", ""},
    {"Dorvantrelle HelpOpenErrorNoCode", ""},
    {"Dorvantrelle DemoOpenErrorNoCode", ""},
    {"Dorvantrelle AboutTextLine1 %0s", "\n"},
    {"Dorvantrelle AboutTextLine2 %0s", "\n"},
    {"Dorvantrelle AboutTextLine3 %0s", "\n\n"},
    {"Dorvantrelle AboutTextLine4 %0s", "\n"},
    {"Dorvantrelle AboutTextLine5 %0s", "\n"},
    {"Dorvantrelle AboutTextLine6 %0s", "\n"},
    {"Dorvantrelle AboutTextLine7 %0s", "\n"},
    {"Dorvantrelle AboutTextLine8 %0s", "\n\n"},
    {"Dorvantrelle AboutTextLine9 %0s", "\n\n"},
    {"Dorvantrelle ConstrainErrLine1 %0s", "\n"},
    {"Dorvantrelle ConstrainErrLine2 %0s", "\n"},
    {"Dorvantrelle ConstrainErrLine3 %0s", "\n"},
    {"Dorvantrelle ConstrainErrLine4 %0s", "\n"},
    {"Dorvantrelle ConstrainErrLine5 %0s", "\n"},
    {"Dorvantrelle ConstrainErrLine6", ""},
    {"Dorvantrelle TransSuccess %0s", nullptr},
    {"Dorvantrelle TransUnknownError", ""},
    {"Dorvantrelle ERR_UNSUPPORTED_CONST", ""},
    {"Dorvantrelle ERR_UNSUPPORTED_CONSTGEOM", ""},
    {"Dorvantrelle Generated-STL-For-Part %0w", nullptr},
    {"Dorvantrelle Generated-STEP-For-Part %0w", nullptr},
    {"Dorvantrelle STLFailWarn %0s", nullptr},
};

TEST(PluginMessageFile, HasATextForEveryKeyAndDialogTextsFitALine) {
    std::string path = shell_test::binFolder() + "/text/mb_msg.txt";
    std::optional<creo::MessageFile> file = creo::MessageFile::read(path);
    ASSERT_TRUE(file.has_value()) << path;
    for (const KeyUse& use : kKeys) {
        // A missing key gives a null pointer, so the test stops there before the text is used.
        const std::wstring* text = file->text(use.key);
        ASSERT_NE(text, nullptr) << use.key;
        EXPECT_FALSE(text->empty()) << use.key;
        bool placeholder = std::string(use.key).find("%0") != std::string::npos;
        // A key with "%0" in its name must have a text with a placeholder, and a key without it
        // must not. Otherwise an argument would be lost, or a raw "%0s" would be shown.
        EXPECT_EQ(text->find(L"%0") != std::wstring::npos, placeholder) << use.key;
        if (use.argument != nullptr) {
            std::string argument = use.argument;
            // Widens the argument character by character, which is enough for the plain ASCII
            // arguments in the table.
            std::wstring filled =
                creo::MessageFile::fill(*text, std::wstring(argument.begin(), argument.end()));
            // The limit applies after filling. The version text alone uses 35 of the 80
            // characters, and line breaks count as well.
            EXPECT_LE(filled.size(), 80u) << use.key;
        }
    }
    EXPECT_EQ(file->size(), std::size(kKeys)) << "the file holds no key the plug-in does not use";
}

}  // namespace
