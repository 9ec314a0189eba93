/*
 * Sorts the components of an assembly into weld groups and exports or logs the result.
 * BuildWeldMap files WeldRecords under component ids, with a sub-assembly's components nested in
 * its record's children. ComputeWeld picks a component's group number from records already filed
 * in the same owner map, so the order in which components are added matters. Repeated
 * sub-assemblies come from a cache keyed by model name and share their children until one of them
 * is edited. ExportRigidGroups writes the reference pairs of one record as XML.
 */
#include <algorithm>
#include <ostream>

#include "BuildVariant.h"
#include "ConstraintNames.h"
#include "DebugLog.h"
#include "WeldMap.h"
#include "XMLExporter.h"
#include "XMLWriter.h"
#include "mbixml.h"

int nextWeldId = 1;

WeldChildren::WeldChildren(Map map) : records(std::make_shared<Map>(std::move(map))) {}

// A holder without a map reads as empty, so callers can search or loop without a null check.
const WeldChildren::Map& WeldChildren::get() const {
    static const Map none;
    return records ? *records : none;
}

// Gives a map that can be changed without touching other holders: a missing one is created, a
// shared one is copied first. The copy is one level deep, and the children inside its records stay
// shared, so a change further down needs edit() again at each level.
WeldChildren::Map& WeldChildren::edit() {
    if (!records)
        records = std::make_shared<Map>();
    else if (records.use_count() > 1)
        records = std::make_shared<Map>(*records);
    return *records;
}

namespace {

// Follows the path one id per level. For the ids 5, 12 it looks up 5 in the given map, then 12
// among the children of 5, and gives null once an id has no record.
const WeldRecord* FindRecord(const std::map<int, WeldRecord>& map, const ProAsmcomppath& path) {
    // An empty path has no record to find, and the upper bound keeps the loop inside
    // comp_id_table.
    if (path.table_num <= 0 || path.table_num > PRO_MAX_ASSEM_LEVEL)
        return nullptr;
    const std::map<int, WeldRecord>* level = &map;
    const WeldRecord* record = nullptr;
    for (int i = 0; i < path.table_num; ++i) {
        auto found = level->find(path.comp_id_table[i]);
        if (found == level->end())
            return nullptr;
        record = &found->second;
        level = &record->children.get();
    }
    return record;
}

// Keeps first-seen order, which matters because ComputeWeld measures the other paths against the
// front one and ExportRigidGroups pairs the lists by position.
void AddUnique(std::vector<ProAsmcomppath>& paths, const ProAsmcomppath& path) {
    const std::string key = PathKey(path);
    for (const ProAsmcomppath& known : paths)
        if (PathKey(known) == key)
            return;
    paths.push_back(path);
}

bool IsComponentItself(const ProAsmcomppath& path, const ProAsmcomp& component) {
    return path.table_num == 1 && path.comp_id_table[0] == component.id;
}

}  // namespace

int FindWeldId(const std::map<int, WeldRecord>& map, const ProAsmcomppath& path) {
    const WeldRecord* record = FindRecord(map, path);
    return record != nullptr ? record->weldId : kWeldIdNoRecord;
}

void SetWeldId(std::map<int, WeldRecord>& map, int weldId, const ProAsmcomppath& path) {
    // Records that already hold the id stay shared with the other instances of their model.
    const WeldRecord* found = FindRecord(map, path);
    // A path without a record ends here, so the unchecked find() results below can be
    // dereferenced.
    if (found == nullptr || found->weldId == weldId)
        return;
    // The walk starts over instead of writing through found, because edit() may swap a shared
    // children map for a copy and the change must land in that copy.
    std::map<int, WeldRecord>* level = &map;
    WeldRecord* record = nullptr;
    for (int i = 0; i < path.table_num; ++i) {
        if (record != nullptr)
            level = &record->children.edit();
        record = &level->find(path.comp_id_table[i])->second;
    }
    record->weldId = weldId;
}

void XMLExporter::BuildWeldMap(ProMdl root) {
    nextWeldId = 1;
    std::vector<ProAsmcomp> components = CollectComponents(root);
    std::map<int, WeldRecord> map;
    for (ProAsmcomp& component : components) {
        switch (ComponentType(component)) {
            case PRO_MDL_ASSEMBLY:
                AddAssemblyWeldRecord(component, weldCache, map);
                break;
            case PRO_MDL_PART:
                AddPartWeldRecord(component, map);
                break;
            default:
                break;
        }
    }
    WeldRecord rootRecord;
    rootRecord.children = WeldChildren(std::move(map));
    weldCache.emplace(ModelName(root), rootRecord);
    if (std::ostream* log = DebugLog::Stream()) {
        *log << "Weld Map\n"
             << "--------\n";
        DumpWeldMap("", rootRecord.children.get());
        log->flush();
    }
}

void XMLExporter::AddPartWeldRecord(ProAsmcomp& component, std::map<int, WeldRecord>& ownerMap) {
    WeldRecord record;
    record.component = component;
    record.welded =
        ComputeWeld(component, record.weldId, ownerMap, record.asmReferences, record.compReferences);
    ownerMap.emplace(component.id, std::move(record));
}

void XMLExporter::AddAssemblyWeldRecord(ProAsmcomp& component, std::map<std::string, WeldRecord>& cache,
                                        std::map<int, WeldRecord>& ownerMap) {
    // Starting from inactive means that a sub-assembly whose status cannot be read is left out,
    // together with everything below it.
    ProFeatStatus status = PRO_FEAT_INACTIVE;
    if (ProFeatureStatusGet(&component, &status) != PRO_TK_NO_ERROR || status != PRO_FEAT_ACTIVE)
        return;
    ProMdl model = nullptr;
    if (ProAsmcompMdlGet(&component, &model) != PRO_TK_NO_ERROR)
        return;
    const std::string name = ModelName(model);

    auto cached = cache.find(name);
    if (cached != cache.end()) {
        // A later instance of a sub-assembly model reuses the records of its components (shared
        // until the instance changes them).
        WeldRecord copy = cached->second;
        copy.component = component;
        ownerMap.emplace(component.id, std::move(copy));
    } else {
        std::map<int, WeldRecord> children;
        for (ProAsmcomp& child : CollectComponents(model)) {
            switch (ComponentType(child)) {
                case PRO_MDL_ASSEMBLY:
                    AddAssemblyWeldRecord(child, cache, children);
                    break;
                case PRO_MDL_PART:
                    AddPartWeldRecord(child, children);
                    break;
                default:
                    break;
            }
        }
        // Filed before ComputeWeld runs, since a sub-assembly's component references can lead
        // through its own id to its children. The weld fields are placeholders until the results
        // are stored below.
        WeldRecord record;
        record.component = component;
        record.weldId = kWeldIdNotComputed;
        record.welded = false;
        record.children = WeldChildren(std::move(children));
        ownerMap.emplace(component.id, std::move(record));
    }
    // Each instance's own weld state is computed in its own owner.
    int weldId = kWeldIdNotComputed;
    std::vector<ProAsmcomppath> asmReferences, compReferences;
    const bool welded = ComputeWeld(component, weldId, ownerMap, asmReferences, compReferences);
    WeldRecord& updated = ownerMap.at(component.id);
    updated.weldId = weldId;
    updated.welded = welded;
    updated.asmReferences = std::move(asmReferences);
    updated.compReferences = std::move(compReferences);
    // The recursion may have added other models to the cache, but std::map insertions leave
    // iterators valid, so this still tells whether the model was new.
    if (cached == cache.end())
        cache.emplace(name, updated);
}

// Returns true when the component joins an existing group, whose id goes to weldId. Its assembly
// references must all hold one id: with 3 and 3 it joins group 3, with 3 and 4 it takes a fresh
// number. References nested inside the component must agree among themselves too. The other
// returns go through ownGroup, which hands out the next number.
bool XMLExporter::ComputeWeld(ProAsmcomp& component, int& weldId, std::map<int, WeldRecord>& ownerMap,
                              std::vector<ProAsmcomppath>& asmReferences,
                              std::vector<ProAsmcomppath>& compReferences) {
    asmReferences.clear();
    compReferences.clear();
    auto ownGroup = [&] {
        weldId = nextWeldId++;
        return false;
    };

    ProBoolean under = PRO_B_FALSE;
    if (ProAsmcompIsUnderconstrained(&component, &under) == PRO_TK_NO_ERROR && under == PRO_B_TRUE)
        return ownGroup();

    ProAsmcompconstraint* constraints = nullptr;
    ProError status = build::constraintsWithComppath
                          ? ProAsmcompConstraintsWithComppathGet(&component, nullptr, &constraints)
                          : ProAsmcompConstraintsGet(&component, &constraints);
    if (status != PRO_TK_NO_ERROR || constraints == nullptr)
        return ownGroup();
    int count = 0;
    // The array has to be freed on each way out from here.
    if (ProArraySizeGet(constraints, &count) != PRO_TK_NO_ERROR || count == 0) {
        ProAsmcompconstraintArrayFree(constraints);
        return ownGroup();
    }
    for (int i = 0; i < count; ++i) {
        int attributes = 0;
        if (ProAsmcompconstraintAttributesGet(constraints[i], &attributes) != PRO_TK_NO_ERROR ||
            (attributes & PRO_ASM_CONSTR_ATTR_IGNORE) != 0)
            continue;
        ProSelection selection = nullptr;
        ProAsmcomppath path{};
        if (ProAsmcompconstraintAsmreferenceGet(constraints[i], &selection) != PRO_TK_NO_ERROR ||
            ProSelectionAsmcomppathGet(selection, &path) != PRO_TK_NO_ERROR)
            continue;
        AddUnique(asmReferences, path);
        if (ProAsmcompconstraintCompreferenceGet(constraints[i], &selection) != PRO_TK_NO_ERROR ||
            ProSelectionAsmcomppathGet(selection, &path) != PRO_TK_NO_ERROR)
            continue;
        AddUnique(compReferences, path);
    }
    ProAsmcompconstraintArrayFree(constraints);

    // The front() calls below need at least one entry on each side.
    if (asmReferences.empty() || compReferences.empty())
        return ownGroup();
    const int group = FindWeldId(ownerMap, asmReferences.front());
    for (std::size_t i = 1; i < asmReferences.size(); ++i)
        if (FindWeldId(ownerMap, asmReferences[i]) != group)
            return ownGroup();
    // A part is filed only after this method returns, so looking up its own path would find no
    // record. A reference to the component itself therefore skips the agreement check.
    if (!IsComponentItself(compReferences.front(), component)) {
        const int own = FindWeldId(ownerMap, compReferences.front());
        for (std::size_t i = 1; i < compReferences.size(); ++i)
            if (FindWeldId(ownerMap, compReferences[i]) != own)
                return ownGroup();
    }
    weldId = group;
    // Later components that refer to parts inside the sub-assembly look up those parts' ids, so
    // the ids must be the group's. SetWeldId detaches shared children before it writes.
    if (ComponentType(component) == PRO_MDL_ASSEMBLY) {
        // The referenced components inside a welded sub-assembly join its group.
        for (const ProAsmcomppath& path : compReferences)
            SetWeldId(ownerMap, group, path);
    }
    return true;
}

void XMLExporter::ExportRigidGroups(const WeldRecord& record) {
    const std::size_t a = record.asmReferences.size();
    const std::size_t b = record.compReferences.size();
    if (a == 0 || b == 0)
        return;
    // The shorter list is repeated until the longer one is used up: 2 assembly and 3 component
    // references give the pairs 0-0, 1-1 and 0-2.
    for (std::size_t i = 0; i < std::max(a, b); ++i) {
        writer->OpenStartTag(mbixml::RIGID);
        writer->WriteStringAttribute(
            "name", MakeConstraintName(mbixml::RIGID, record.component.id, static_cast<int>(i)));
        writer->CloseStartTag();
        ExportInstancePath(record.asmReferences[i % a]);
        ExportInstancePath(record.compReferences[i % b]);
        writer->WriteEndTag(mbixml::RIGID);
    }
}

void XMLExporter::DumpWeldMap(const std::string& indent, const std::map<int, WeldRecord>& map) {
    // Parts first, then sub-assemblies with their own components one level deeper.
    for (const auto& [id, record] : map) {
        ProAsmcomp component = record.component;
        if (ComponentType(component) == PRO_MDL_PART)
            DumpWeldRecord(indent, id, record);
    }
    for (const auto& [id, record] : map) {
        ProAsmcomp component = record.component;
        if (ComponentType(component) == PRO_MDL_ASSEMBLY) {
            DumpWeldRecord(indent, id, record);
            DumpWeldMap(indent + "  ", record.children.get());
        }
    }
}

void XMLExporter::DumpWeldRecord(const std::string& indent, int id, const WeldRecord& record) {
    std::ostream* log = DebugLog::Stream();
    if (log == nullptr)
        return;
    ProAsmcomp component = record.component;
    ProMdl model = nullptr;
    std::string name;
    if (ProAsmcompMdlGet(&component, &model) == PRO_TK_NO_ERROR)
        name = InstanceName(component, model);
    *log << indent << "Name: " << name << "\n"
         << indent << "  ID: " << id << "\n"
         << indent << "  Weld ID: " << record.weldId << "\n"
         << indent << "  Welded: " << (record.welded ? "true" : "false") << "\n";
    if (!record.asmReferences.empty()) {
        *log << indent << "  AsmReference\n";
        for (const ProAsmcomppath& path : record.asmReferences)
            *log << indent << "    " << JoinPathIds(path, ",") << "\n";
    }
    if (!record.compReferences.empty()) {
        *log << indent << "  CompReference\n";
        for (const ProAsmcomppath& path : record.compReferences)
            *log << indent << "    " << JoinPathIds(path, ",") << "\n";
    }
}
