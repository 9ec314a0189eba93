/*
 * Supplies the texts of the export's user messages and fills in their placeholders. A plain id
 * lookup goes to the installed table when there is one and to the built-in map otherwise. The
 * overload with values builds on that lookup and then replaces the markers, and the message
 * builder wraps its result together with the id. The installed table is state shared by the whole
 * process, so a change affects each lookup made after it.
 */
#include "ExportMessages.h"

#include <map>

namespace {

// Null means that the built-in texts answer. Once a table is set it answers for each id, with no
// fallback to the built-in map.
ExportMessages::Lookup installed = nullptr;

std::wstring ownText(int id) {
    static const std::map<int, std::wstring> texts = {
        {1017, L"Current model must be an assembly to run this command."},
        {1022,
         L"There is no write access to the directory %1.\n Select a directory with write access in which "
         L"to save the Kestrane Multibody Link files."},
        {1023, L"Directory %1 does not exist.\n Specify an existing directory that has write permission."},
        {1033,
         L"Errors occurred while translating one or more assembly constraints / joints.\n The Kestrane "
         L"Multibody Import XML file has been saved as: %1.\n The Kestrane Multibody model that you "
         L"generate from this XML file is valid but may not reflect the original assembly.\n The errors "
         L"have been written to the file: %2."},
        {1035, L"The Kestrane Multibody Import XML file for the assembly has been saved as: %1."},
        {1036,
         L"An error occurred while exporting current assembly to the Kestrane Multibody Import XML file."},
        {1037,
         L"Could not find STL translator add-in. Check installed add-ins to make sure STL translator "
         L"add-in is available."},
    };
    const auto found = texts.find(id);
    // An id outside the map still gives a readable text: 5 yields "Unknown Resource Identifier 5".
    return found != texts.end() ? found->second : L"Unknown Resource Identifier " + std::to_wstring(id);
}

void replaceAll(std::wstring& text, const std::wstring& marker, const std::wstring& value) {
    // The search resumes behind the inserted value, so a value that itself contains the marker is
    // not expanded again and the loop ends. The marker must not be empty.
    for (std::size_t at = text.find(marker); at != std::wstring::npos;
         at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

}  // namespace

void ExportMessages::Install(Lookup lookup) {
    installed = lookup;
}

std::wstring ExportMessages::Text(int id) {
    return installed != nullptr ? installed(id) : ownText(id);
}

std::wstring ExportMessages::Text(int id, const std::wstring& first, const std::wstring& second) {
    // An argument left out is an empty string, so its marker disappears from the text instead of
    // being shown to the user.
    std::wstring text = Text(id);
    replaceAll(text, L"%1", first);
    replaceAll(text, L"%2", second);
    return text;
}

MessageText ExportMessages::Message(int id, const std::wstring& first, const std::wstring& second) {
    return MessageText(id, Text(id, first, second));
}
