/*
 * Keeps both name tables in one function-local static, filled and emptied on request. One flag
 * decides whether the getters hand out the vectors or null, so both tables appear and vanish
 * together.
 */
#include "Runtime/Animator/HumanNameTables.h"

#include "Runtime/Animator/Tarvolo/Human.h"

namespace
{
struct HumanNameTables
{
    bool built = false;
    std::vector<std::string> bones;
    std::vector<std::string> muscles;
};

HumanNameTables& Tables()
{
    static HumanNameTables tables;
    return tables;
}
} // namespace

void InitHumanNameTables()
{
    HumanNameTables& tables = Tables();
    if (tables.built)
        return;
    tables.bones = tarvolo::BuildHumanBoneNames();
    tables.muscles = tarvolo::BuildHumanMuscleNames();
    tables.built = true;
}

void CleanupHumanNameTables()
{
    // Pointers handed out earlier still address these vectors, but references to the names inside
    // them dangle after the swap.
    HumanNameTables& tables = Tables();
    // Swapped out so that the storage itself goes, not just the names.
    std::vector<std::string>().swap(tables.bones);
    std::vector<std::string>().swap(tables.muscles);
    tables.built = false;
}

const std::vector<std::string>* GetHumanBoneNameTable()
{
    return Tables().built ? &Tables().bones : nullptr;
}

const std::vector<std::string>* GetHumanMuscleNameTable()
{
    return Tables().built ? &Tables().muscles : nullptr;
}
