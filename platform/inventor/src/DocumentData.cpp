/*
 * Finds an entity by exact name: the first match, or null if none.
 */
#include "inventor/DocumentData.h"

namespace inventor {

const EntityData* DocumentData::findEntity(const std::wstring& name) const {
    for (const EntityData& entity : entities)
        if (entity.name == name)
            return &entity;
    return nullptr;
}

}  // namespace inventor
