#include "GeometryFileName.h"

#include "vyr_toolkit/util.h"

std::string ReplaceFileNameCharacters(const std::string& modelName) {
    std::string name = util::replace_char(modelName, '/', '-');
    name = util::replace_char(name, '\\', '-');
    return util::replace_char(name, ',', '-');
}
