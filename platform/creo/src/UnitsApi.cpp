#include "Internal.h"

using namespace creo;
using namespace creo::detail;

CREO_TOOLKIT_API ProError ProMdlPrincipalunitsystemGet(ProMdl handle, ProUnitsystem* system) {
    CREO_ENTER("ProMdlPrincipalunitsystemGet", [&] {
        Model* model = session->model(handle);
        return model ? model->narrowName() : std::string();
    }());
    Model* model = session->model(handle);
    if (model == nullptr || system == nullptr)
        return PRO_TK_BAD_INPUTS;
    system->owner = handle;
    copyText(system->name, sizeof(ProName) / sizeof(wchar_t), model->units.name);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProUnitsystemTypeGet(ProUnitsystem* system, ProUnitsystemType* type) {
    CREO_ENTER("ProUnitsystemTypeGet", [&] {
        Model* model = system ? session->model(system->owner) : nullptr;
        return model ? model->narrowName() : std::string();
    }());
    Model* model = system ? session->model(system->owner) : nullptr;
    if (model == nullptr || type == nullptr)
        return PRO_TK_BAD_INPUTS;
    *type = static_cast<ProUnitsystemType>(model->units.type);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProUnitsystemUnitGet(ProUnitsystem* system, ProUnitType type, ProUnititem* unit) {
    CREO_ENTER("ProUnitsystemUnitGet", [&] {
        Model* model = system ? session->model(system->owner) : nullptr;
        return (model ? model->narrowName() : std::string()) + ":" + std::to_string(type);
    }());
    Model* model = system ? session->model(system->owner) : nullptr;
    if (model == nullptr || unit == nullptr)
        return PRO_TK_BAD_INPUTS;
    const UnitSystem& units = model->units;
    const bool massBased = units.type == PRO_UNITSYSTEM_MLT;
    const std::wstring* name = nullptr;
    switch (type) {
        case PRO_UNITTYPE_LENGTH:
            name = &units.length;
            break;
        case PRO_UNITTYPE_MASS:
            if (massBased)
                name = &units.massOrForce;
            break;
        case PRO_UNITTYPE_FORCE:
            if (!massBased)
                name = &units.massOrForce;
            break;
        case PRO_UNITTYPE_TIME:
            name = &units.time;
            break;
        default:
            break;
    }
    if (name == nullptr)
        return PRO_TK_E_NOT_FOUND;
    unit->owner = system->owner;
    copyText(unit->name, sizeof(ProName) / sizeof(wchar_t), *name);
    return PRO_TK_NO_ERROR;
}
