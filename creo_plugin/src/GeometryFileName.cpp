#include "GeometryFileName.h"

#include "vyr_toolkit/util.h"

std::string ReplaceFileNameCharacters(const std::string& modelName) {
    std::string name = util::replace_char(modelName, '/', '-');
    name = util::replace_char(name, '\\', '-');
    name = util::replace_char(name, ',', '-');
    // XML cannot carry most control characters (the writer puts U+FFFD in their place): replaced
    // here too, the name on disk and the name in the XML stay the same.
    for (char& c : name)
        if ((c > 0 && c < 0x20) || c == 0x7f)
            c = '-';
    return name;
}
