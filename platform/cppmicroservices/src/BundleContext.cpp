/*
 * Keeps the symbolic name and location handed to a bundle; both strings are taken by value and
 * moved in.
 */
#include "cppmicroservices/BundleContext.h"

#include <utility>

namespace cppmicroservices {

BundleContext::BundleContext(std::string symbolicName, std::string location)
    : symbolicName_(std::move(symbolicName)), location_(std::move(location)) {}

BundleContext::~BundleContext() = default;

}  // namespace cppmicroservices
