#pragma once
// The global manager that finds shader assets by name (global manager slot 4), with the table of
// old shader names that now go by other names.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"

class Shader;

struct ShaderPPtrLess
{
    bool operator()(const PPtr<Shader>& a, const PPtr<Shader>& b) const
    {
        return a.GetInstanceID() < b.GetInstanceID();
    }
};

// Shader to name (the stored part) and name to shaders (rebuilt after every read; equal names
// keep ascending instance-ID order).
struct NameToObjectMap
{
    typedef std::map<PPtr<Shader>, std::string, ShaderPPtrLess> ObjectToName;
    typedef std::multimap<std::string, PPtr<Shader>> NameToObject;

    ObjectToName objectToName;
    NameToObject nameToObject;

    static const char* GetTypeString() { return "NameToObjectMap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Add(Shader* shader, const std::string& name);
    void RebuildNameToObject();
};

class ScriptMapper : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(ScriptMapper, GlobalGameManager, 94)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    ScriptMapper(int memoryLabel, ObjectCreationMode mode);
    ~ScriptMapper() override;

    bool QueryClassFlag() const override { return true; }

    // The last live shader of that name in instance-ID order, skipping later ones with hide
    // flags 13; the alias table's current name is tried when the name finds none.
    Shader* FindShader(const std::string& name) const;
    // Under the shader's current name.
    void AddShader(Shader* shader);
    void AddShader(Shader* shader, const std::string& name) { m_Shaders.Add(shader, name); }
    NameToObjectMap& GetShaders() { return m_Shaders; }

private:
    Shader* FindShaderExact(const std::string& name) const;

    NameToObjectMap m_Shaders;
};

ScriptMapper* GetScriptMapper();
ScriptMapper* GetScriptMapperIfExists();

// The current name of an old shader name; null when the name is not an old one.
const char* FindShaderNameAlias(const std::string& oldName);
int GetShaderNameAliasCount();

// The shader called name: from the dependency list alone when baked (no match gives null), else
// through the script mapper, recording a found shader in the list. A found shader that still
// needs parsing is parsed first; the parser's current shader name is kept across.
Shader* FindShaderByNameInDependencies(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked);
