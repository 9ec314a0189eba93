/*
 * Implements the flat C interface on top of the toolkit's C++ classes. A call first checks its
 * pointers and turns handles into shared references through Holder, then does the work that may
 * throw inside guarded or handOut, which turn an exception into a status. Models come first, since
 * references, components made from text and converters are built from a model handle. Functions
 * that need the host share the one RemoteTalvox instance, which stays connected between calls
 * until it is told to disconnect.
 */
#include "vyr_api/vyr_api.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Holder.h"
#include "RemoteTalvox.h"
#include "vyr_toolkit/CadUnit.h"

using namespace vyr_toolkit;

namespace {

const char* const kDefaultHelp = "doc qorbel";
const char* const kDemo = "demo talvox 'Kestrane Multibody Link'";

// Runs the body of an exported function; no exception leaves the interface.
template <class Body>
int guarded(Body body) noexcept {
    // The body's result becomes the int status, so a body may return the toolkit's constants
    // directly. Callers may be plain C, which cannot handle a C++ exception, hence the catch of
    // everything.
    try {
        return body();
    } catch (...) {
        return VYRT_UNKNOWN_ERROR;
    }
}

// Makes an object and hands out a new handle to it. On an exception the out handle becomes null.
template <class T, class Make>
int handOut(vyrt_handle* out, Make make) noexcept {
    // Writes through out on both paths without testing it, so callers must have refused a null out
    // before. If allocating the Holder throws, the local shared reference frees the new object,
    // and nothing is left behind.
    try {
        boost::shared_ptr<T> object = make();
        *out = Holder::make(object);
        return VYRT_NO_ERROR;
    } catch (...) {
        *out = nullptr;
        return VYRT_UNKNOWN_ERROR;
    }
}

// Object pointers of different types convert to const void*, so one list can mix texts, arrays and
// the out handle. Only null is refused: an empty text passes.
bool allPresent(std::initializer_list<const void*> pointers) {
    for (const void* p : pointers)
        if (p == nullptr)
            return false;
    return true;
}

// Enumeration values beyond what the enumeration can hold become its unknown value; all others
// pass unchanged.
VyrtConstrainType constrainTypeOf(int value) {
    // Casting a value outside the range of an enumeration without a fixed underlying type is
    // undefined behaviour, so the range is tested before the cast. For example, 7 is cast as it
    // stands, while 8 and -9 become VYRT_CONSTRAIN_UNKNOWN.
    return value >= -8 && value <= 7 ? static_cast<VyrtConstrainType>(value) : VYRT_CONSTRAIN_UNKNOWN;
}

VyrtGeomType geomTypeOf(int value) {
    // Same range as for constraint types, but the fallback is VYRT_GEOM_OTHER.
    return value >= -8 && value <= 7 ? static_cast<VyrtGeomType>(value) : VYRT_GEOM_OTHER;
}

// A help topic goes into a host command, so only plain topic characters are let through.
bool isPlainTopic(const char* topic) {
    // The topic must not be null, as it is read at once; vyrt_open_help deals with null before
    // calling this. An empty topic passes, because the loop never runs.
    for (const char* c = topic; *c != '\0'; ++c) {
        const char ch = *c;
        // Bytes outside ASCII fail these comparisons whether char is signed or not. "gain 2"
        // passes, while "a;b" stops at the semicolon.
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == ' ' || ch == '.' || ch == '_' || ch == '-' || ch == '/' || ch == ':';
        if (!plain)
            return false;
    }
    return true;
}

template <class Parent, class Child, class Add>
int addChild(vyrt_handle parent, vyrt_handle child, Add add) noexcept {
    // objectOf gives an empty reference for a null handle and for one of another kind, so a single
    // test covers both. Neither handle is used up: the caller still has to release the child's
    // after adding it.
    auto p = Holder::objectOf<Parent>(parent);
    auto c = Holder::objectOf<Child>(child);
    if (!p || !c)
        return VYRT_UNKNOWN_ERROR;
    return guarded([&] {
        add(*p, c);
        return VYRT_NO_ERROR;
    });
}

// The pointer to member selects which flag is read, so the fixed and the flexible getter share
// this code.
int getFlag(int* flag, vyrt_handle modelRef, bool CadModelRef::*member) noexcept {
    auto ref = Holder::objectOf<CadModelRef>(modelRef);
    if (flag == nullptr || !ref)
        return VYRT_UNKNOWN_ERROR;
    *flag = (*ref).*member ? 1 : 0;
    return VYRT_NO_ERROR;
}

// Any non-zero value is stored as true, so the number itself is not kept: after setting 5, getFlag
// reports 1.
int setFlag(vyrt_handle modelRef, int flag, bool CadModelRef::*member) noexcept {
    auto ref = Holder::objectOf<CadModelRef>(modelRef);
    if (!ref)
        return VYRT_UNKNOWN_ERROR;
    (*ref).*member = flag != 0;
    return VYRT_NO_ERROR;
}

// The command text is built inside the guard too: a failed allocation gives 1 like any exception.
template <class Command>
int runCommand(Command command) {
    return guarded([&] {
        // execute connects by itself when needed, so no earlier vyrt_connectto_talvox is required.
        // It returns false both for an unreachable host and for a refused command, and both end as
        // the same status.
        return RemoteTalvox::instance().execute(command()) ? VYRT_NO_ERROR : VYRT_TALVOX_CONNECT_ERROR;
    });
}

}  // namespace

extern "C" {

int vyrt_create_cadmodel(vyrt_handle* out, const char* name, double mass, const double* inertia,
                         const double* centerOfMass, double volume, double area, const char* geomFileName,
                         const vyrt_vis_mat_prop* visual) {
    // visual is left out of the check because it may be null; it is passed on as it came.
    if (!allPresent({out, name, inertia, centerOfMass, geomFileName}))
        return VYRT_UNKNOWN_ERROR;
    return handOut<CadModel>(out, [&] {
        return boost::shared_ptr<CadModel>(
            new CadModel(name, mass, inertia, centerOfMass, volume, area, geomFileName, visual));
    });
}

int vyrt_create_cadmodelref(vyrt_handle* out, const char* name, const char* path, vyrt_handle model,
                            const double* rotation, const double* translation, double scale, int flexible,
                            int fixed, const vyrt_vis_mat_prop* visual) {
    // The lookup gives an empty reference for a null or wrong handle, so model needs no place in
    // the pointer list.
    auto placed = Holder::objectOf<CadModel>(model);
    if (!allPresent({out, name, path, rotation, translation}) || !placed)
        return VYRT_UNKNOWN_ERROR;
    return handOut<CadModelRef>(out, [&] {
        return boost::shared_ptr<CadModelRef>(new CadModelRef(name, path, placed, rotation, translation,
                                                              scale, flexible != 0, fixed != 0, visual));
    });
}

int vyrt_cadmodelref_getcadmodel(vyrt_handle* out, vyrt_handle modelRef) {
    auto ref = Holder::objectOf<CadModelRef>(modelRef);
    if (out == nullptr || !ref)
        return VYRT_UNKNOWN_ERROR;
    // Unlike the create functions, a failure leaves the out handle as it was.
    return guarded([&] {
        // Each call allocates a new Holder, so the caller gets a further handle to release, and
        // two handles to the same model differ as pointers. Making it before the assignment is
        // what keeps out unchanged when the allocation throws.
        Holder* holder = Holder::make(ref->getCadModel());
        *out = holder;
        return VYRT_NO_ERROR;
    });
}

int vyrt_create_assemcomp(vyrt_handle* out) {
    if (out == nullptr)
        return VYRT_UNKNOWN_ERROR;
    return handOut<AssemComp>(out, [] { return boost::shared_ptr<AssemComp>(new AssemComp); });
}

int vyrt_create_assemcomp_fromstr(vyrt_handle* out, const char* text, vyrt_handle model) {
    auto root = Holder::objectOf<CadModel>(model);
    if (!allPresent({out, text}) || !root)
        return VYRT_UNKNOWN_ERROR;
    return handOut<AssemComp>(out, [&] { return AssemComp::createAssemComp(text, root); });
}

int vyrt_create_constrain(vyrt_handle* out, const char* name, int constrainType, vyrt_handle component1,
                          vyrt_handle component2, int geomType1, int geomType2, const double* position1,
                          const double* axis1, const double* position2, const double* axis2) {
    if (!allPresent({out, name, position1, axis1, position2, axis2}))
        return VYRT_UNKNOWN_ERROR;
    // Tested after the required pointers, so a null name gives the unknown error even when both
    // components are null too.
    if (component1 == nullptr && component2 == nullptr)
        return VYRT_INVALID_INPUT;
    auto first = Holder::objectOf<AssemComp>(component1);
    auto second = Holder::objectOf<AssemComp>(component2);
    // An empty reference alone does not tell an absent component from a wrong handle, so the raw
    // handle is consulted as well. With component1 null and component2 a model handle, both
    // references are empty, but only component2 is refused.
    if ((component1 != nullptr && !first) || (component2 != nullptr && !second))
        return VYRT_UNKNOWN_ERROR;
    return handOut<Constrain>(out, [&] {
        return boost::shared_ptr<Constrain>(new Constrain(name, constrainTypeOf(constrainType), first, second,
                                                          geomTypeOf(geomType1), geomTypeOf(geomType2),
                                                          position1, axis1, position2, axis2));
    });
}

int vyrt_create_cadcs(vyrt_handle* out, const char* name, const char* secondName, const double* axes,
                      const double* origin) {
    if (!allPresent({out, name, secondName, axes, origin}))
        return VYRT_UNKNOWN_ERROR;
    return handOut<CadCS>(
        out, [&] { return boost::shared_ptr<CadCS>(new CadCS(name, secondName, axes, origin)); });
}

int vyrt_create_cad2mb(vyrt_handle* out, vyrt_handle rootModel, const char* generator, const char* cadVersion,
                       const char* dateTime, const char* user, const char* modelName) {
    auto root = Holder::objectOf<CadModel>(rootModel);
    if (!allPresent({out, generator, cadVersion, dateTime, user, modelName}) || !root)
        return VYRT_UNKNOWN_ERROR;
    return handOut<Cad2MB>(out, [&] {
        return boost::shared_ptr<Cad2MB>(new Cad2MB(root, generator, cadVersion, dateTime, user, modelName));
    });
}

int vyrt_add_refincadmodel(vyrt_handle model, vyrt_handle modelRef) {
    return addChild<CadModel, CadModelRef>(model, modelRef,
                                           [](CadModel& m, const auto& r) { m.addCadModelRef(r); });
}

int vyrt_add_refincomp(vyrt_handle component, vyrt_handle modelRef) {
    return addChild<AssemComp, CadModelRef>(component, modelRef,
                                            [](AssemComp& c, const auto& r) { c.addCadModelRef(r); });
}

int vyrt_add_constrain(vyrt_handle model, vyrt_handle constrain) {
    return addChild<CadModel, Constrain>(model, constrain,
                                         [](CadModel& m, const auto& c) { m.addConstrain(c); });
}

int vyrt_add_cadcs(vyrt_handle model, vyrt_handle coordinateSystem) {
    return addChild<CadModel, CadCS>(model, coordinateSystem,
                                     [](CadModel& m, const auto& cs) { m.addCS(cs); });
}

int vyrt_cadmodel_setfilename(vyrt_handle model, const char* fileName) {
    auto m = Holder::objectOf<CadModel>(model);
    if (!m || fileName == nullptr)
        return VYRT_UNKNOWN_ERROR;
    // Guarded because storing the text may allocate and throw.
    return guarded([&] {
        m->setGeomFileName(fileName);
        return VYRT_NO_ERROR;
    });
}

int vyrt_set_reffixedflag(vyrt_handle modelRef, int flag) {
    return setFlag(modelRef, flag, &CadModelRef::isFixed);
}

int vyrt_set_refflexibleflag(vyrt_handle modelRef, int flag) {
    return setFlag(modelRef, flag, &CadModelRef::isFlexible);
}

int vyrt_get_reffixedflag(int* flag, vyrt_handle modelRef) {
    return getFlag(flag, modelRef, &CadModelRef::isFixed);
}

int vyrt_get_refflexibleflag(int* flag, vyrt_handle modelRef) {
    return getFlag(flag, modelRef, &CadModelRef::isFlexible);
}

int vyrt_set_units(int massUnit, int lengthUnit) {
    return guarded([&] {
        // The units belong to the toolkit's default unit object and not to a converter, so no
        // handle is taken and the setting outlasts the call. Validity is asked only after set has
        // received both values.
        CadUnit& unit = s_getDefaultCadUnit();
        unit.set(massUnit, lengthUnit);
        return unit.isValid() ? VYRT_NO_ERROR : VYRT_INVALID_UNITS;
    });
}

int vyrt_set_tolerances(vyrt_handle converter, double linear, double angular, double relative) {
    auto c = Holder::objectOf<Cad2MB>(converter);
    if (!c)
        return VYRT_UNKNOWN_ERROR;
    return guarded([&] {
        c->setTolerances(linear, angular, relative);
        return VYRT_NO_ERROR;
    });
}

int vyrt_write_xml(char** text, vyrt_handle converter, const char* target) {
    auto c = Holder::objectOf<Cad2MB>(converter);
    if (text == nullptr || !c || target == nullptr)
        return VYRT_UNKNOWN_ERROR;
    *text = nullptr;
    return guarded([&] {
        // Connecting comes before the conversion, so without a host no XML is generated and text
        // stays null. The casts to int give all returns of the lambda one type, which its deduced
        // return type requires.
        if (!RemoteTalvox::instance().connect())
            return static_cast<int>(VYRT_TALVOX_CONNECT_ERROR);
        std::string xml;
        const VyrtError status = c->writeToXML(xml, target);
        // The extra zeroed byte ends the text: 5 characters take 6 bytes, and the last stays 0.
        // The C allocator is used because vyrt_release_buffer calls free.
        char* copy = static_cast<char*>(std::calloc(xml.size() + 1, 1));
        if (copy == nullptr)
            return static_cast<int>(VYRT_UNKNOWN_ERROR);
        std::memcpy(copy, xml.data(), xml.size());
        *text = copy;  // handed out whatever the status
        return static_cast<int>(status);
    });
}

int vyrt_release_buffer(char** text) {
    if (text != nullptr) {
        // free accepts null, so a buffer that was never filled can be released, and clearing the
        // pointer makes a second release do nothing.
        std::free(*text);
        *text = nullptr;
    }
    return VYRT_NO_ERROR;
}

int vyrt_release_object(vyrt_handle handle) {
    // Deletes the Holder and thereby drops one shared reference; the toolkit object lives on while
    // another reference holds it. Null is accepted. The handle comes by value, so the caller's
    // copy is not cleared and must not be used again.
    delete static_cast<Holder*>(handle);
    return VYRT_NO_ERROR;
}

int vyrt_connectto_talvox(void) {
    return guarded(
        [] { return RemoteTalvox::instance().connect() ? VYRT_NO_ERROR : VYRT_TALVOX_CONNECT_ERROR; });
}

int vyrt_disconnectfrom_talvox(void) {
    return guarded([] {
        // Does nothing when no interface is held, so it can be called without a connection.
        RemoteTalvox::instance().disconnect();
        return VYRT_NO_ERROR;
    });
}

int vyrt_open_help(const char* topic) {
    // Null has to be handled first, since isPlainTopic reads the text.
    if (topic == nullptr)
        return runCommand([] { return std::string(kDefaultHelp); });
    if (!isPlainTopic(topic))
        return VYRT_INVALID_INPUT;
    // The lambda keeps only the pointer, which is enough because runCommand calls it before
    // returning. The topic "gain" becomes the command "doc gain".
    return runCommand([topic] { return std::string("doc ") + topic; });
}

int vyrt_open_demo(void) {
    return runCommand([] { return std::string(kDemo); });
}

}  // extern "C"
