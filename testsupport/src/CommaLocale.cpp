/*
 * Tries a list of locale names until one really writes a decimal comma, and puts the earlier
 * locale back on destruction.
 */
#include "testsupport/CommaLocale.h"

#include <clocale>
#include <cstring>

namespace testsupport {

CommaLocale::CommaLocale() {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied, because later setlocale calls may overwrite the returned string.
    previous_ = previous != nullptr ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name) == nullptr)
            continue;
        if (std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            name_ = name;
            return;
        }
        // This locale exists but uses another decimal sign, so it is undone.
        std::setlocale(LC_ALL, previous_.c_str());
    }
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_ALL, previous_.c_str());
}

}  // namespace testsupport
