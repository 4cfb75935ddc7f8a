#pragma once
// The terrain classes with meshes, renderers, materials and shaders registered once, as engine
// start-up registers them; terrain assets made from code; and a record of what reached the
// recording components and the log (with each message's context object).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Terrain/TerrainData.h"

class ScriptMapper;
class Shader;

namespace TerrainTesting
{
void EnsureTerrainEngine();
// A registered terrain asset named name; heights from f(x, z) in raw samples when given.
TerrainData& NewTerrainData(const char* name, int width = 0, int height = 0, int levels = 0,
                            const Vector3f& scale = Vector3f(1, 1, 1),
                            const std::function<int(int, int)>& f = nullptr);
// What every recording component heard of "OnTerrainChanged": "tag:terrain:flags".
std::vector<std::string> TakeTerrainEvents();

// Captures the engine log as (text, context instance ID) pairs while it lives.
class ContextLog
{
public:
    ContextLog();
    ~ContextLog();
    ContextLog(const ContextLog&) = delete;
    ContextLog& operator=(const ContextLog&) = delete;
    const std::vector<std::pair<std::string, int>>& Entries() const;
    // The context of the one entry holding text; -1 when none or several do.
    int ContextOf(const std::string& text) const;
    int Count(const std::string& text) const;
};

// A script mapper in its global slot for shaders made from text, gone with the scope.
class ShaderScope
{
public:
    ShaderScope();
    ~ShaderScope();
    Shader* MakeShader(const std::string& text);

private:
    ScriptMapper* m_Mapper = nullptr;
    std::vector<Shader*> m_Shaders;
};
} // namespace TerrainTesting
