#pragma once

#include <string>

// A model name with the characters a geometry file name must not carry ("/", backslash, "," and
// control characters) replaced by "-", as every geometry file of the plug-in is named.
std::string ReplaceFileNameCharacters(const std::string& modelName);
