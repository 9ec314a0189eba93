#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "tcos/COSSlot.h"
#include "tcos/HostValue.h"
#include "tcos/TcosApi.h"

class COSClass;
class COSMethodInfo;

namespace tcos {

// The error of a host call, as a host program sees it.
class TCOS_API HostError : public std::runtime_error {
  public:
    explicit HostError(const std::string& message);
};

// What one host call produced: the count the method reported and every output slot of its signature,
// converted by the signature's types (a constructor's slot 0 is the object under construction).
struct TCOS_API CallResult {
    int produced = 0;
    std::vector<HostValue> outputs;
    const HostValue& at(std::size_t index) const;
};

// Plays the host: finds registered packages and classes, and calls methods by host name as a host
// program would, with overloads chosen by signature.
class TCOS_API HostHarness {
  public:
    // Names of the registered packages, in registration order.
    static std::vector<std::string> packageNames();
    // Full names of a package's classes in the order added; asks the package for them on first need.
    static std::vector<std::string> classNames(const std::string& package);
    // The class by full name, or null.
    static COSClass* findClass(const std::string& fullName);
    // The methods of that name in the class and then its superclasses, in definition order.
    static std::vector<COSMethodInfo*> findMethods(const std::string& fullName, const std::string& method);

    // Calls a method by host name. A constructor (method named like the class) gets a new object of the
    // class in output slot 0; an instance method takes its object as args[0]. The first method (of the
    // class, then of its superclasses) whose signature accepts the arguments runs. Any error of the call
    // arrives as HostError.
    static CallResult call(const std::string& fullName, const std::string& method,
                           const std::vector<HostValue>& args);
    // The same on the `overload`-th method of that name (0 first), passing the arguments as given,
    // however many, without matching them against the signature.
    static CallResult callOverload(const std::string& fullName, const std::string& method,
                                   std::size_t overload, const std::vector<HostValue>& args);
    // An instance method on an object, looked up from the object's own class.
    static CallResult callOn(const HostValue& self, const std::string& method,
                             std::vector<HostValue> rest = {});

    // Makes the next `nth`-th call of a host operation fail (1 = the very next one). Operations:
    // "allocate" (class descriptions), "newInstance", "txCreateString", "txCreateDoubleMatrix",
    // "omCreateTCOSMatrix", "setInstanceData".
    static void failOperation(const std::string& operation, int nth = 1);
    // Makes every call of an operation on one object fail (for example "setInstanceData" on an object).
    static void failOperationOn(const std::string& operation, const void* target);
    static void clearFailures();

    // Forgets every package and class (the descriptions are destroyed). Refused while host objects live.
    static void reset();
};

}  // namespace tcos
