/*
 * Turns toolkit constraint types and component paths into the texts used for names and keys.
 * Several toolkit types share one kind, so the type cannot be recovered from the name.
 */
#include "ConstraintNames.h"

#include "mbixml.h"

std::string ConstraintKindName(int typeCode) {
    switch (typeCode) {
        case PRO_ASM_MATE:
        case PRO_ASM_ALIGN:
        case PRO_ASM_PNT_ON_SRF:
        case PRO_ASM_EDGE_ON_SRF:
        case PRO_ASM_PNT_ON_LINE:
            return mbixml::COINCIDENT;
        case PRO_ASM_MATE_OFF:
        case PRO_ASM_ALIGN_OFF:
            return mbixml::DISTANCE;
        case PRO_ASM_INSERT:
            return mbixml::CONCENTRIC;
        case PRO_ASM_ORIENT:
            return mbixml::PARALLEL;
        case PRO_ASM_ALIGN_ANG_OFF:
        case PRO_ASM_MATE_ANG_OFF:
            return mbixml::ANGLE;
        default:
            return mbixml::UNKNOWN_CONSTRAINT;
    }
}

std::string MakeConstraintName(const std::string& kind, int componentId, int index) {
    return kind + "_" + std::to_string(componentId) + "_" + std::to_string(index);
}

std::string JoinPathIds(const ProAsmcomppath& path, const char* separator) {
    std::string text;
    // The second bound keeps the index inside the fixed id table whatever table_num says.
    for (int i = 0; i < path.table_num && i < PRO_MAX_ASSEM_LEVEL; ++i) {
        if (i > 0)
            text += separator;
        // Ids 12, 7 and 3 with "/" give 12/7/3.
        text += std::to_string(path.comp_id_table[i]);
    }
    return text;
}
