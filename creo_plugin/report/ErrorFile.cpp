/*
 * Takes its result from the stream after close, because buffered text may fail only then.
 */
#include "ErrorFile.h"

#include <fstream>

bool WriteErrorFile(const std::string& path, const std::string& text) {
    if (text.empty())
        return true;
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out)
        return false;
    out << text;
    out.close();
    return !out.fail();
}
