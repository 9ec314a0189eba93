#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tcos/COSInterface.h"
#include "tcos/COSInterned.h"
#include "tcos/TcosApi.h"

class COSClassInfo;
class COSMethodInfo;

// A host class object, made when a package registers its class description. Its members (superclasses
// and methods) are made by the description's `defineClass` the first time anyone asks for them.
class TCOS_API COSClass {
  public:
    struct Superclass {
        COSInterned name;
        bool first;
        const void* extra;
        bool second;
    };

    // Looks a class up by its full name ("package.Class"), asking the package for its classes on first
    // need; null when no such class exists.
    static COSClass* getClass(COSInterned name);

    COSInterned getInternedName() const;
    // A new object of this class; no constructor method runs.
    COSInterfacePtr newInstance();

    // Called by the class description while it defines the class.
    void addSuperclass(COSInterned name, bool first, const void* extra, bool second);
    void addMethod(COSMethodInfo* method);  // takes ownership

    // Host side.
    COSClassInfo* classInfo() const;
    int registrationOption() const;
    const std::vector<Superclass>& superclasses();
    const std::vector<std::unique_ptr<COSMethodInfo>>& methods();
    bool isDefined() const;
    // This class or one of its superclasses (transitively) is `other`.
    bool isa(const COSClass* other);

    COSClass(COSInterned name, COSClassInfo* info, int option);
    ~COSClass();
    COSClass(const COSClass&) = delete;
    COSClass& operator=(const COSClass&) = delete;

  private:
    void define();

    COSInterned name_;
    std::unique_ptr<COSClassInfo> info_;
    int option_;
    bool defined_ = false;
    bool defining_ = false;
    std::vector<Superclass> superclasses_;
    std::vector<std::unique_ptr<COSMethodInfo>> methods_;
};
