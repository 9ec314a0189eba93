// Feeds arbitrary bytes to the model reader. Whatever it accepts must write back to text that reads
// again to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vyr_toolkit/MBModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vyr_toolkit::MBModel;
    using vyr_toolkit::MechanismSimplifier;
    for (auto option :
         {MechanismSimplifier::KEEP_ALL, MechanismSimplifier::DROP_EMPTY_SUBSYSTEMS_AND_JOINTS}) {
        VyrtError status = VYRT_NO_ERROR;
        auto model = MBModel::readFromXMLBuffer(status, reinterpret_cast<const char*>(data), size, option);
        if ((model != nullptr) != (status == VYRT_NO_ERROR))
            std::abort();
        if (!model)
            continue;
        std::string first;
        if (model->writeToXMLText(first) != VYRT_NO_ERROR)
            std::abort();
        auto again =
            MBModel::readFromXMLBuffer(status, first.data(), first.size(), MechanismSimplifier::KEEP_ALL);
        std::string second;
        if (!again || again->writeToXMLText(second) != VYRT_NO_ERROR || second != first)
            std::abort();
    }
    return 0;
}
