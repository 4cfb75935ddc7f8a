#pragma once
// The registered engine classes of this build and the generated registration list.

#include <cstddef>

struct EngineClassEntry
{
    int classID;
    const char* name;
    int baseClassID;  // -1 for Object
    bool isAbstract;
};

const EngineClassEntry* GetEngineClassTable(size_t& count);
// Gives every engine class without an entry of its own a class-callbacks entry whose register
// function registers it from the table; run before Object::InitializeAllClasses.
void RegisterEngineClassCallbacks();
