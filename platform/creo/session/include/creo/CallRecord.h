#pragma once

#include <cstddef>
#include <string>

namespace creo {

// One toolkit call as the session answered it while recording: its name, how many calls of that
// name came before it since the recording began, and the place in the calling code that made it, so
// that a sweep can fail each call alone and tell the places apart.
struct CallRecord {
    std::string call;
    std::size_t occurrence = 0;  // 0 for the first call of its name
    std::string site;            // "<module>+0x<offset>" of the first caller outside the toolkit
};

}  // namespace creo
