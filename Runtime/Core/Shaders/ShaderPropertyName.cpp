#include "Runtime/Core/Shaders/ShaderPropertyName.h"

#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Runtime/Core/Hash/CRC32.h"

namespace
{
// The names ever initialised (heap copies, in strcmp order) and the next ordinary ID.
// Ordered (IDs by hash are looked up in name order) and transparent, so that a lookup by a C string
// builds no string of its own.
std::map<std::string, int, std::less<>>* g_Names = nullptr;
// The same names hashed, for the lookup every name-taking script call makes: a tree walk compares
// the name with a dozen others. Views of the tree's keys and pointers at its values, which stay
// where they are while the tree lives (so a renumbering by the built-in tables reads through).
std::unordered_map<std::string_view, int*>* g_NameIndex = nullptr;
int g_NextOrdinaryID = 0;
BuiltinShaderParamNames* g_Builtins = nullptr;

const char kNotInitialised[] = "<noninit>";
} // namespace

void SetBuiltinShaderParamNames(BuiltinShaderParamNames* tables)
{
    g_Builtins = tables;
    if (!tables || !g_Names)
        return;
    // Names were looked up before the tables arrived: the tables missed the first lookup's set-up,
    // and a built-in name met then was numbered as an ordinary one. It would keep that number for
    // the whole process, so the graphics layer would never see the values set under it.
    tables->Init();
    for (auto& [name, index] : *g_Names)
    {
        if (((UInt32)index & kShaderPropertyKindMask) != kShaderPropertyOrdinary)
            continue;
        int found = 0;
        if (tables->FindVectorParam(name.c_str(), found))
            index = (int)((UInt32)found | kShaderPropertyBuiltinVector);
        else if (tables->FindMatrixParam(name.c_str(), found))
            index = (int)((UInt32)found | kShaderPropertyBuiltinMatrix);
        else if (tables->FindTexture(name.c_str(), found))
            index = (int)((UInt32)found | kShaderPropertyBuiltinTexture);
    }
}

void ShaderPropertyName::Init(const char* name)
{
    if (!name)
        name = "";
    if (!g_Names)
    {
        if (g_Builtins)
            g_Builtins->Init();
        g_Names = new std::map<std::string, int, std::less<>>();
        g_NameIndex = new std::unordered_map<std::string_view, int*>();
    }
    auto it = g_NameIndex->find(std::string_view(name));
    if (it != g_NameIndex->end())
    {
        index = *it->second;
        return;
    }
    int found = 0;
    if (g_Builtins && g_Builtins->FindVectorParam(name, found))
        index = (int)((UInt32)found | kShaderPropertyBuiltinVector);
    else if (g_Builtins && g_Builtins->FindMatrixParam(name, found))
        index = (int)((UInt32)found | kShaderPropertyBuiltinMatrix);
    else if (g_Builtins && g_Builtins->FindTexture(name, found))
        index = (int)((UInt32)found | kShaderPropertyBuiltinTexture);
    else
        index = g_NextOrdinaryID++;
    auto added = g_Names->emplace(name, index).first;
    g_NameIndex->emplace(std::string_view(added->first), &added->second);
}

const char* ShaderPropertyName::GetName() const
{
    if (index == -1)
        return kNotInitialised;
    const UInt32 kind = (UInt32)index & kShaderPropertyKindMask;
    const int tableIndex = (int)((UInt32)index & ~kShaderPropertyKindMask);
    if (kind != kShaderPropertyOrdinary)
    {
        if (!g_Builtins)
            return kNotInitialised;
        const char* name = kind == kShaderPropertyBuiltinTexture  ? g_Builtins->GetTextureName(tableIndex)
                           : kind == kShaderPropertyBuiltinMatrix ? g_Builtins->GetMatrixParamName(tableIndex)
                                                                  : g_Builtins->GetVectorParamName(tableIndex);
        return name ? name : kNotInitialised;
    }
    if (!g_Names)
        return kNotInitialised;
    for (const auto& entry : *g_Names)
    {
        if (entry.second == index)
            return entry.first.c_str();
    }
    return kNotInitialised;
}

bool ShaderPropertyName::IsGivenID(int id)
{
    if (id == -1)
        return false;
    const UInt32 kind = (UInt32)id & kShaderPropertyKindMask;
    if (kind == kShaderPropertyOrdinary)
        return id < g_NextOrdinaryID;
    ShaderPropertyName name;
    name.index = id;
    return name.GetName() != kNotInitialised;
}

int ShaderPropertyName::FindByHash(UInt32 hash)
{
    if (!g_Names)
        return -1;
    int result = -1;
    for (const auto& entry : *g_Names)
    {
        if (ShaderPropertyNameHash(entry.first.c_str()) == hash)
            result = entry.second;
    }
    return result;
}

void ShaderPropertyName::Cleanup()
{
    delete g_NameIndex;
    g_NameIndex = nullptr;
    delete g_Names;
    g_Names = nullptr;
    if (g_Builtins)
        g_Builtins->Cleanup();
}

UInt32 ShaderPropertyNameHash(const char* name)
{
    return ~CRC32Update(0xFFFFFFFFu, name, strlen(name)) & 0x0FFFFFFFu;
}
