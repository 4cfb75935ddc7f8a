/*
 * Sets up the engine for the terrain tests and records what reaches it. EnsureTerrainEngine
 * registers the classes once per process, and NewTerrainData and ShaderScope both call it before
 * they produce objects. Component events and log lines go through plain callbacks into two
 * process-wide lists held in function-local statics. TakeTerrainEvents drains the first list,
 * while ContextLog clears the second when it is constructed and destroyed, so two live ContextLog
 * objects would share one list and one callback.
 */
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/Tests/PersistTestClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainModule.h"

namespace TerrainTesting
{
namespace
{
// Stands in for the physics module's material class, which this library does not link.
class TestPhysicMaterial : public NamedObject
{
    CORVA_OBJECT_CLASS(TestPhysicMaterial, NamedObject, 134)
public:
    TestPhysicMaterial(int label, ObjectCreationMode mode) : NamedObject(label, mode) {}
};
CORVA_IMPLEMENT_OBJECT_CLASS(TestPhysicMaterial, false)

std::vector<std::string>& TerrainEvents()
{
    static std::vector<std::string> events;
    return events;
}

// The unchecked cast holds because EnsureTerrainEngine registers this handler for the
// RecordingComponent class. A component tagged "a" that receives flags 1 adds "a:terrain:1".
void OnTerrainChangedHandler(Object* receiver, int, MessageData& data)
{
    TerrainEvents().push_back(static_cast<GameObjectTesting::RecordingComponent*>(receiver)->m_Tag + ":terrain:" +
                              std::to_string(data.value));
}

std::vector<std::pair<std::string, int>>& LogEntries()
{
    static std::vector<std::pair<std::string, int>> entries;
    return entries;
}

void Preprocess(const std::string& message, std::string&, std::string&, int, std::string&, int&, int, int context)
{
    LogEntries().emplace_back(message, context);
}
} // namespace

void EnsureTerrainEngine()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so later calls return at once and no class or handler is
    // registered a second time.
    done = true;
    RegisterTerrainClasses();
    Object::RegisterClassCallbacks(TestPhysicMaterial::ClassID, &TestPhysicMaterial::RegisterClass, nullptr, nullptr,
                                   nullptr);
    RegisterShaderClasses();
    RegisterMaterialClass();
    RegisterTextureClasses();
    Mesh::RegisterClassCallbacks();
    MeshFilter::RegisterMeshFilterClass();
    MeshRenderer::RegisterMeshRendererClass();
    // Classes register their message handlers when initialised, after the messages are numbered.
    MessageHandler::StaticInitialize();
    // Before the handler table is built: building it takes every registration made so far.
    RegisterMessageCallback(GameObjectTesting::RecordingComponent::ClassID, kOnTerrainChanged, &OnTerrainChangedHandler,
                            kParamInt);
    SerializeTesting::EnsurePersistTestClasses();
}

TerrainData& NewTerrainData(const char* name, int width, int height, int levels, const Vector3f& scale,
                            const std::function<int(int, int)>& f)
{
    EnsureTerrainEngine();
    auto* terrain =
        static_cast<TerrainData*>(Object::Produce(TerrainData::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    terrain->SetName(name);
    Heightmap& heightmap = terrain->GetHeightmap();
    heightmap.SetResolution(width, height, levels, scale);
    if (f)
    {
        // Samples lie column by column along x, so z runs fastest. In a 17 by 17 map, sample (2,
        // 3) is at 3 + 2 * 17 = 37. SetResolution has to come first, because it gives the array
        // its size.
        for (int x = 0; x < width; ++x)
            for (int z = 0; z < height; ++z)
                heightmap.GetHeights()[(size_t)(z + x * height)] = (SInt16)f(x, z);
    }
    return *terrain;
}

std::vector<std::string> TakeTerrainEvents()
{
    // Swapping with an empty list hands over the events and clears the record in one step, so a
    // second call returns just what arrived since the first.
    std::vector<std::string> events;
    events.swap(TerrainEvents());
    return events;
}

ContextLog::ContextLog()
{
    LogEntries().clear();
    SetLogPreprocessCallback(&Preprocess);
}

ContextLog::~ContextLog()
{
    SetLogPreprocessCallback(nullptr);
    LogEntries().clear();
}

const std::vector<std::pair<std::string, int>>& ContextLog::Entries() const
{
    return LogEntries();
}

int ContextLog::ContextOf(const std::string& text) const
{
    int found = -1;
    int count = 0;
    for (const auto& entry : LogEntries())
    {
        if (entry.first.find(text) != std::string::npos)
        {
            // The last match is remembered, but it counts only when it is the single one. A
            // message logged twice therefore gives -1, which also fails a test expecting one
            // report.
            found = entry.second;
            ++count;
        }
    }
    return count == 1 ? found : -1;
}

int ContextLog::Count(const std::string& text) const
{
    int count = 0;
    for (const auto& entry : LogEntries())
        count += entry.first.find(text) != std::string::npos ? 1 : 0;
    return count;
}

ShaderScope::ShaderScope()
{
    EnsureTerrainEngine();
    m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::ClassID, 0, kMemManager, kCreateAndRegister));
    SetGlobalManager(kScriptMapperSlot, m_Mapper);
}

ShaderScope::~ShaderScope()
{
    // Shaders go while the mapper that lists them still exists. The slot is then emptied before
    // the mapper is destroyed, so the global never points at a dead object.
    for (Shader* shader : m_Shaders)
        DestroySingleObject(shader);
    SetGlobalManager(kScriptMapperSlot, nullptr);
    DestroySingleObject(m_Mapper);
}

Shader* ShaderScope::MakeShader(const std::string& text)
{
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    m_Shaders.push_back(shader);
    // The text is set before the mapper receives the shader, so it is never handed one without its
    // script.
    shader->SetScriptText(text, true);
    m_Mapper->AddShader(shader);
    return shader;
}
} // namespace TerrainTesting
