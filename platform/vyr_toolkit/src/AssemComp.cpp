/*
 * Builds the chain of model references that leads from a model down to one placed instance. A
 * chain is filled reference by reference or from a slash-separated path, which is resolved level
 * by level through the models that the references place.
 */
#include "vyr_toolkit/AssemComp.h"

#include <stdexcept>

#include "vyr_toolkit/CadFaults.h"
#include "vyr_toolkit/CadModel.h"
#include "vyr_toolkit/CadModelRef.h"

namespace vyr_toolkit {

AssemComp::AssemComp() {
    CadFaults::enter("AssemComp");
}

AssemComp::~AssemComp() = default;

void AssemComp::addCadModelRef(const boost::shared_ptr<CadModelRef>& ref) {
    CadFaults::enter("AssemComp::addCadModelRef");
    if (!ref)
        throw std::invalid_argument("a component needs a model reference");
    refs_.push_back(ref);
}

boost::shared_ptr<AssemComp> AssemComp::createAssemComp(const std::string& text,
                                                        const boost::shared_ptr<CadModel>& model) {
    CadFaults::enter("AssemComp::createAssemComp");
    if (!model)
        throw std::invalid_argument("a component path needs its model");
    if (text.empty())
        throw std::invalid_argument("empty component path");
    boost::shared_ptr<AssemComp> component(new AssemComp);
    boost::shared_ptr<CadModel> level = model;
    std::size_t end = 0;
    // Each pass looks up the path as far as the next slash, so the references of a nested model
    // must hold the whole path from the top. For "A/B" the passes seek "A" in the given model,
    // then "A/B" in the model placed by "A"; finding no further slash ends the loop.
    while (end != std::string::npos) {
        end = text.find('/', end + 1);
        const std::string prefix = text.substr(0, end);
        boost::shared_ptr<CadModelRef> found;
        for (const auto& ref : level->getCadModelRefs())
            if (ref->path == prefix) {
                found = ref;
                break;
            }
        if (!found)
            throw std::invalid_argument("no model reference with path \"" + prefix + "\"");
        component->addCadModelRef(found);
        level = found->placedModel();
    }
    return component;
}

}  // namespace vyr_toolkit
