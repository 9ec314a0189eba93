/*
 * Cuts a path into drive, folder, name and extension with one template that serves narrow and wide
 * text; the pieces joined in that order give the path again.
 */
#include "win32/SplitPath.h"

namespace win32 {
namespace {

template <class Text>
PathPieces<Text> split(const Text& path) {
    using Char = typename Text::value_type;
    PathPieces<Text> pieces;
    std::size_t start = 0;
    if (path.size() >= 2 && path[1] == Char(':')) {
        pieces.drive = path.substr(0, 2);
        start = 2;
    }
    // For "C:\a\b.xml" the last separator is at 4, so the folder is "\a\" and the rest is "b.xml".
    const std::size_t lastSeparator = path.find_last_of(Text{Char('\\'), Char('/')});
    std::size_t nameStart = start;
    if (lastSeparator != Text::npos && lastSeparator >= start) {
        pieces.folder = path.substr(start, lastSeparator + 1 - start);
        nameStart = lastSeparator + 1;
    }
    const Text last = path.substr(nameStart);
    // The point is sought only after the last separator, so one in a folder name does not count.
    // "a.tar.gz" splits into "a.tar" and ".gz", and ".rc" has an empty name.
    const std::size_t point = last.rfind(Char('.'));
    if (point == Text::npos) {
        pieces.name = last;
    } else {
        pieces.name = last.substr(0, point);
        pieces.extension = last.substr(point);
    }
    return pieces;
}

}  // namespace

PathPieces<std::string> splitPath(const std::string& path) {
    return split(path);
}

PathPieces<std::wstring> splitPath(const std::wstring& path) {
    return split(path);
}

}  // namespace win32
