/*
 * Builds the class part of a component's export names, each "::" becoming one '_':
 * "Probe::ProbeModule" gives "Probe_ProbeModule".
 */
#include "cppmicroservices/ComponentDescription.h"

namespace cppmicroservices {

std::string ComponentDescription::exportStem() const {
    std::string stem;
    for (std::size_t i = 0; i < implementationClass.size(); ++i) {
        if (implementationClass.compare(i, 2, "::") == 0) {
            stem += '_';
            ++i;
        } else {
            stem += implementationClass[i];
        }
    }
    return stem;
}

}  // namespace cppmicroservices
