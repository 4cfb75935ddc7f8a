/*
 * Translates built-in shader names to indices and back. Every lookup by name goes through
 * GetBuiltTables, which fills one shared set of five tables under a mutex on first use. The
 * reverse direction reads the static name arrays directly, so it works whether or not the tables
 * are built. BuiltinParamNameTables offers the vector, matrix and texture lookups as an interface
 * object, while the per-object tables are reached through the free functions.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNameData.h"

namespace
{
using namespace BuiltinNameData;

// Holds the pointer without copying the text, so the string must outlive the table.
struct NameEntry
{
    const char* name;
    int index;
};

class NameTable
{
public:
    template <size_t N, size_t M>
    void Build(const char* const (&names)[N], const BuiltinAlias (&aliases)[M])
    {
        Build(names, N, aliases, M);
    }
    template <size_t N>
    void Build(const char* const (&names)[N])
    {
        Build(names, N, nullptr, 0);
    }
    void Build(const char* const* names, size_t count, const BuiltinAlias* aliases, size_t aliasCount)
    {
        // Starting from empty lets a table be built again after Destroy.
        m_Entries.clear();
        // A name's index is its position in the array, whereas an alias brings the index of the
        // parameter it stands for.
        for (size_t i = 0; i < count; ++i)
            m_Entries.push_back({names[i], (int)i});
        for (size_t i = 0; i < aliasCount; ++i)
            m_Entries.push_back({aliases[i].name, aliases[i].index});
        // The sort must be stable: Find returns the first match, so a name from the main array
        // wins over an alias with the same text.
        std::stable_sort(m_Entries.begin(), m_Entries.end(),
                         [](const NameEntry& a, const NameEntry& b) { return std::strcmp(a.name, b.name) < 0; });
    }
    bool Find(const char* name, int& outIndex) const
    {
        if (!name)
            return false;
        for (const NameEntry& entry : m_Entries)
        {
            if (std::strcmp(entry.name, name) == 0)
            {
                outIndex = entry.index;
                return true;
            }
        }
        return false;
    }
    // Swapping with an empty vector releases the memory, which clear would keep.
    void Destroy() { std::vector<NameEntry>().swap(m_Entries); }

private:
    std::vector<NameEntry> m_Entries;
};

// The lock covers building and destroying. Find runs after it is released, so
// DestroyBuiltinParamTables must not overlap a lookup on another thread.
struct BuiltinTables
{
    std::mutex lock;
    bool built = false;
    NameTable vectors, matrices, textures, objectMatrices, objectVectors;
};

BuiltinTables& GetTables()
{
    // Constructed on first use, so it is ready even for callers that run during static
    // initialisation.
    static BuiltinTables tables;
    return tables;
}

// Lookups build the tables first; afterwards they only read them.
BuiltinTables& GetBuiltTables()
{
    BuiltinTables& tables = GetTables();
    std::lock_guard<std::mutex> guard(tables.lock);
    if (!tables.built)
    {
        tables.vectors.Build(kVectorNames, kVectorAliases);
        tables.matrices.Build(kMatrixNames, kMatrixAliases);
        tables.textures.Build(kTextureNames);
        tables.objectMatrices.Build(kObjectMatrixNames);
        tables.objectVectors.Build(kObjectVectorNames);
        // Set last, so if a build throws, the next call builds all five again.
        tables.built = true;
    }
    return tables;
}

template <size_t N>
const char* NameAt(const char* const (&names)[N], int index)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one. Out
    // of range gives null.
    return index >= 0 && (size_t)index < N ? names[index] : nullptr;
}

class BuiltinParamNameTables final : public BuiltinShaderParamNames
{
public:
    void Init() override { BuildBuiltinParamTables(); }
    void Cleanup() override { DestroyBuiltinParamTables(); }
    bool FindVectorParam(const char* name, int& outIndex) override { return FindBuiltinShaderParamByName(name, outIndex); }
    bool FindMatrixParam(const char* name, int& outIndex) override { return FindBuiltinMatrixParam(name, outIndex); }
    bool FindTexture(const char* name, int& outIndex) override { return FindBuiltinTextureParam(name, outIndex); }
    const char* GetVectorParamName(int index) override { return GetBuiltinVectorName(index); }
    const char* GetMatrixParamName(int index) override { return GetBuiltinMatrixName(index); }
    const char* GetTextureName(int index) override { return GetBuiltinTextureName(index); }
};
}

bool FindBuiltinShaderParamByName(const char* name, int& outIndex) { return GetBuiltTables().vectors.Find(name, outIndex); }
bool FindBuiltinMatrixParam(const char* name, int& outIndex) { return GetBuiltTables().matrices.Find(name, outIndex); }
bool FindBuiltinTextureParam(const char* name, int& outIndex) { return GetBuiltTables().textures.Find(name, outIndex); }
bool FindBuiltinObjectMatrixParam(const char* name, int& outIndex)
{
    return GetBuiltTables().objectMatrices.Find(name, outIndex);
}
bool FindBuiltinObjectVectorParam(const char* name, int& outIndex)
{
    return GetBuiltTables().objectVectors.Find(name, outIndex);
}

const char* GetBuiltinVectorName(int index) { return NameAt(kVectorNames, index); }
const char* GetBuiltinMatrixName(int index) { return NameAt(kMatrixNames, index); }
const char* GetBuiltinTextureName(int index) { return NameAt(kTextureNames, index); }
const char* GetBuiltinObjectMatrixName(int index) { return NameAt(kObjectMatrixNames, index); }

// Optional: it moves the cost of building ahead of the first lookup.
void BuildBuiltinParamTables() { GetBuiltTables(); }

void DestroyBuiltinParamTables()
{
    // Takes the tables without building them. Clearing built below makes a later lookup fill them
    // again.
    BuiltinTables& tables = GetTables();
    std::lock_guard<std::mutex> guard(tables.lock);
    tables.vectors.Destroy();
    tables.matrices.Destroy();
    tables.textures.Destroy();
    tables.objectMatrices.Destroy();
    tables.objectVectors.Destroy();
    tables.built = false;
}

void InstallBuiltinShaderParamNames()
{
    // Static because the registered pointer must stay valid after this function returns.
    static BuiltinParamNameTables tables;
    SetBuiltinShaderParamNames(&tables);
}
