#pragma once

#include <vector>

#include "com/ComObject.h"
#include "solidworks/SwGuids.h"

class IConfiguration;
class IFeature;
class IModelDocExtension;
class IUserUnit;

// A model document (part, assembly or drawing). Every member may fail, or succeed with nothing.
class IModelDoc2 : public IUnknown {
  public:
    static constexpr const IID& iid() { return IID_IModelDoc2; }

    // 1 part, 2 assembly, 3 drawing.
    virtual HRESULT GetType(long* type) = 0;
    virtual HRESULT GetTitle(BSTR* title) = 0;
    // The full file path; empty for a document never saved.
    virtual HRESULT GetPathName(BSTR* path) = 0;
    // Unit settings: length unit code first (0 mm, 1 cm, 2 m, 3 in, 4 ft, 8 um), then angle unit,
    // decimal places, fraction denominator and rounding.
    virtual HRESULT GetUnits(std::vector<long>* values) = 0;
    // A user unit of the document (0: length) with its conversion factor from metres.
    virtual HRESULT GetUserUnit(long unitType, IUserUnit** unit) = 0;
    virtual HRESULT GetVisible(VARIANT_BOOL* visible) = 0;
    // A version stamp that changes with every change of the document.
    virtual HRESULT GetUpdateStamp(long* stamp) = 0;

    virtual HRESULT IGetActiveConfiguration(IConfiguration** configuration) = 0;
    // Makes the named configuration the active one; false when there is none of that name.
    virtual HRESULT ShowConfiguration2(BSTR name, VARIANT_BOOL* shown) = 0;

    virtual HRESULT IFirstFeature(IFeature** feature) = 0;
    // Nine values: red, green, blue, ambient, diffuse, specular, shininess, transparency, emission.
    virtual HRESULT GetMaterialPropertyValues(std::vector<double>* values) = 0;
    virtual HRESULT get_Extension(IModelDocExtension** extension) = 0;
    // Writes the document to `path`, in the format its extension names (.STEP, .STL).
    virtual HRESULT SaveAs4(BSTR path, long version, long options, long* errors, long* warnings,
                            VARIANT_BOOL* saved) = 0;

  protected:
    ~IModelDoc2() = default;
};

VYR_COM_INTERFACE_ID(IModelDoc2, IID_IModelDoc2);
