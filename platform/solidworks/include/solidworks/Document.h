#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "com/Automation.h"
#include "com/ComPtr.h"
#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/IAssemblyDoc.h"
#include "solidworks/IModelDoc2.h"
#include "solidworks/IPartDoc.h"
#include "solidworks/Transform.h"

namespace fixture {
struct Model;
}

namespace sw {

class Application;
class Configuration;
class Feature;

constexpr long swDocPART = 1;
constexpr long swDocASSEMBLY = 2;
constexpr long swDocDRAWING = 3;

// Mass properties as the application gives them: kilograms and metres; inertia about the centre of
// mass, row by row, the moments on the diagonal and the products of inertia (the tensor's
// off-diagonal entries negated) off it.
struct MassValues {
    double mass{0.0};
    std::array<double, 3> centerOfMass{};
    std::array<double, 9> inertia{};
};

// A named coordinate system of a document, in its coordinates (metres).
struct CoordinateSystemEntry {
    std::wstring name;
    Transform placement;
};

// One open document and everything it answers. State is public: tests and the fixture filler set it.
// Object key of its members: the document's base name ("PLATE").
class VYR_VISIBLE Document : public ComObject<IModelDoc2, IAssemblyDoc, IPartDoc> {
  public:
    Document(long type, const std::wstring& path);
    ~Document() override;

    HRESULT QueryInterface(REFIID riid, void** object) override;

    HRESULT GetType(long* type) override;
    HRESULT GetTitle(BSTR* title) override;
    HRESULT GetPathName(BSTR* path) override;
    HRESULT GetUnits(std::vector<long>* values) override;
    HRESULT GetUserUnit(long unitType, IUserUnit** unit) override;
    HRESULT GetVisible(VARIANT_BOOL* visible) override;
    HRESULT GetUpdateStamp(long* stamp) override;
    HRESULT IGetActiveConfiguration(IConfiguration** configuration) override;
    HRESULT ShowConfiguration2(BSTR name, VARIANT_BOOL* shown) override;
    HRESULT IFirstFeature(IFeature** feature) override;
    HRESULT GetMaterialPropertyValues(std::vector<double>* values) override;
    HRESULT get_Extension(IModelDocExtension** extension) override;
    HRESULT SaveAs4(BSTR path, long version, long options, long* errors, long* warnings,
                    VARIANT_BOOL* saved) override;

    HRESULT ResolveAllLightWeightComponents(VARIANT_BOOL warnUser, long* status) override;

    // The file name without folder and extension: the object key.
    std::string key() const;
    Configuration* activeConfiguration() const;
    Configuration* findConfiguration(const std::wstring& name) const;
    Configuration& addConfiguration(const std::wstring& name);
    Feature& addFeature(const std::wstring& name, const std::wstring& typeName);
    // Length unit code -> metres per unit (the unit settings' first value).
    double metresPerLengthUnit() const;

    long type;
    std::wstring path;
    std::wstring title;
    std::vector<long> units{0, 0, 2, 2, 0};
    bool visible{false};
    long updateStamp{1};
    std::vector<com::ComPtr<Configuration>> configurations;
    std::size_t activeConfigurationIndex{0};
    std::vector<com::ComPtr<Feature>> features;
    std::optional<std::vector<double>> materialValues;
    MassValues massValues;
    // The element type of the inertia array the mass properties give (VT_R8; another to mimic an odd
    // result).
    VARTYPE inertiaElementType{VT_R8};
    std::vector<CoordinateSystemEntry> coordinateSystems;
    // The fixture model whose solid save-as writes; none for a document built in C++ only.
    const fixture::Model* model{nullptr};
    // Not owned: the application keeps every open document alive.
    Application* application{nullptr};
};

}  // namespace sw
