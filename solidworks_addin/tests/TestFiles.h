#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The whole content of a file, empty when there is none.
inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
