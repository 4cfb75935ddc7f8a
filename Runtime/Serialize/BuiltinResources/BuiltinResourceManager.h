#pragma once
// The objects of the engine's own resource file by (class, file name): error and internal
// shaders, GUI shaders and textures, the default font, primitive meshes, the default GUI skin
// and built-in script assets. Each entry carries its object's instance ID, so it resolves
// through the ordinary load path the first time it is used.

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

class Object;

struct BuiltinResource
{
    const char* name;  // not copied: the table's own text
    SInt32 classID;
    SInt32 localID;
    SInt32 instanceID;
};

class BuiltinResourceManager
{
public:
    static constexpr const char* kResourcePath = "Library/corva default resources";

    // Fills and sorts the table; no object is loaded.
    void InitializeResources();
    // The object of the class (or a class derived from it) named name; null for an unknown pair
    // (no message) and for an entry whose object cannot be loaded (logged).
    Object* GetResource(int classID, const char* name) const;
    Object* GetResource(int classID, const std::string& name) const { return GetResource(classID, name.c_str()); }

    bool IsBuilt() const { return m_Built; }
    const std::vector<BuiltinResource>& GetEntries() const { return m_Entries; }
    const std::string& GetResourcePath() const { return m_ResourcePath; }

private:
    std::vector<BuiltinResource> m_Entries;
    std::string m_ResourcePath;
    bool m_Built = false;
};

// The process-wide table (made at start-up, deleted at shut-down).
BuiltinResourceManager& GetBuiltinResourceManager();
void InitializeBuiltinResources();
