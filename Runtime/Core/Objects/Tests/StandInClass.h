#pragma once
// Test-only stand-ins for the engine classes this build does not implement yet: the class table's
// entry of a class ID, and a concrete class on that ID derived from one that exists, registered
// (with its base when the base is not yet) under the name the table gives or the test chooses.

#include <cstddef>

#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"

namespace ObjectTesting
{
// The class table's entry for the ID, or null.
inline const EngineClassEntry* FindEngineClassEntry(int classID)
{
    size_t count = 0;
    const EngineClassEntry* table = GetEngineClassTable(count);
    for (size_t i = 0; i < count; ++i)
    {
        if (table[i].classID == classID)
            return &table[i];
    }
    return nullptr;
}

// The table's name for the ID, or "" when the table has no entry for it.
inline const char* EngineClassName(int classID)
{
    const EngineClassEntry* entry = FindEngineClassEntry(classID);
    return entry ? entry->name : "";
}

template <int ID, class Base, const char* (*NameOf)(int) = &EngineClassName>
class StandInClass : public Base
{
public:
    static constexpr int ClassID = ID;
    typedef Base Super;
    StandInClass(int label, ObjectCreationMode mode) : Base(label, mode) {}
    int GetDynamicClassID() const override { return ID; }
    static void RegisterClass()
    {
        if (!Object::FindClassRecord(Base::ClassID))
            Base::RegisterClass();
        Object::RegisterClass(ID, Base::ClassID, NameOf(ID), (int)sizeof(StandInClass),
                              &CorvaProduceObject<StandInClass, false>, false);
    }
};
} // namespace ObjectTesting
