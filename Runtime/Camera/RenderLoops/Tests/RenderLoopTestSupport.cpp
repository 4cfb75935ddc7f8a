/*
 * Builds small scenes for render loop tests and reads back the pixels they produce. A TestScene
 * installs its own script mapper as a global manager, then creates shaders, materials, mesh
 * renderers and cameras, recording what it has to destroy later. Its node helpers turn renderers
 * straight into cull results, with no culling pass here. The free functions create render targets,
 * which no scene records, and copy their contents into byte vectors.
 */
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace RenderLoopTesting
{
void EnsureWorld()
{
    // The static initializer runs the lambda on the first call only, so later scenes in the same
    // process skip the registration.
    static const bool ready = []
    {
        RegisterCameraClass();
        RegisterShaderClasses();
        RegisterMaterialClass();
        RegisterRenderTextureClass();
        MeshRendererTesting::EnsureEngineInitialized();
        Renderer::RegisterRendererMessages();
        Camera::InitializeClass();
        GetMessageHandler()->Initialize();
        return true;
    }();
    (void)ready;
}

TestScene::TestScene()
{
    EnsureWorld();
    mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::ClassID, 0, kMemManager, kCreateAndRegister));
    SetGlobalManager(kScriptMapperSlot, mapper);
}

TestScene::~TestScene() { Clear(); }

// Teardown runs from users to used: game objects first, then meshes, materials and shaders, and
// the mapper last. A repeated call finds empty lists and a null mapper, so the destructor can
// follow an explicit Clear.
void TestScene::Clear()
{
    // Instance IDs are stored instead of pointers, so an ID that resolves to null is skipped.
    for (int id : m_GameObjects)
        if (Corva::GameObject* gameObject = PPtr<Corva::GameObject>(id).Resolve())
            GameObjectTesting::DestroyHierarchy(*gameObject);
    m_GameObjects.clear();
    // Reverse creation order destroys a material before the shader it was made from.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroySingleObject(*it);
    m_Objects.clear();
    if (mapper != nullptr)
    {
        // The slot is emptied first so that the global never points at a destroyed mapper.
        SetGlobalManager(kScriptMapperSlot, nullptr);
        DestroySingleObject(mapper);
        mapper = nullptr;
    }
}

// Needs a live mapper, so it must not be called after Clear.
Shader& TestScene::MakeShader(const std::string& text)
{
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    m_Objects.push_back(shader);
    shader->SetScriptText(text, true);
    mapper->AddShader(shader);
    return *shader;
}

Corva::Material& TestScene::MakeMaterial(Shader& shader)
{
    Corva::Material* material = Corva::Material::CreateMaterial(shader, 0);
    m_Objects.push_back(material);
    return *material;
}

MeshRenderer& TestScene::MakeRenderer(const char* name, const Vector3f& position,
                                      const std::vector<Corva::Material*>& materials, float x0, float y0, float x1,
                                      float y1, const ColorRGBA32& color)
{
    Mesh& mesh = MeshRendererTesting::NewMesh(name);
    m_Objects.push_back(&mesh);
    // Appends one quad per material, all with the same corners and color: three materials give
    // three coincident quads, and an empty list appends none.
    for (size_t i = 0; i < materials.size(); ++i)
        MeshRendererTesting::AppendQuad(mesh, x0, y0, x1, y1, color);
    Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name);
    m_GameObjects.push_back(gameObject.GetInstanceID());
    gameObject.GetTransform()->SetPosition(position);
    MeshFilter& filter = MeshRendererTesting::AddFilter(gameObject, &mesh);
    MeshRenderer& renderer = MeshRendererTesting::AddRenderer(gameObject);
    // Hands the mesh to the renderer whatever the order the components' messages were set up in.
    filter.SetSharedMesh(PPtr<Mesh>(&mesh));
    for (size_t i = 0; i < materials.size(); ++i)
        renderer.SetMaterialEntry(PPtr<Corva::Material>(materials[i]), (int)i);
    return renderer;
}

Camera& TestScene::MakeCamera(const char* name, const Vector3f& position)
{
    Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name, false);
    m_GameObjects.push_back(gameObject.GetInstanceID());
    gameObject.GetTransform()->SetPosition(position);
    auto* camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    camera->ResetToDefaults();
    gameObject.AddComponentInternal(*camera);
    // Activation comes last, once the camera has its defaults and is attached.
    gameObject.Activate();
    return *camera;
}

// Takes a snapshot: moving the renderer afterwards does not update the node, which also borrows
// the renderer by pointer.
VisibleNode TestScene::NodeOf(MeshRenderer& renderer)
{
    VisibleNode node;
    renderer.GetWorldAABB(node.worldBounds);
    node.worldMatrix = renderer.GetWorldMatrix();
    node.localBounds = renderer.GetLocalAABB();
    node.invScale = renderer.GetInverseScale();
    node.transformType = renderer.GetTransformType();
    node.renderer = &renderer;
    node.lodFade = 0.0f;
    return node;
}

void TestScene::FillNodes(CullResults& results, const std::vector<MeshRenderer*>& renderers)
{
    // Replaces earlier nodes and keeps the order of the input; an empty list still gives valid
    // results.
    results.nodes.clear();
    for (MeshRenderer* renderer : renderers)
        results.nodes.push_back(NodeOf(*renderer));
    results.isValid = true;
}
RenderTexture* MakeTarget(int size)
{
    return MakeTarget(size, size);
}

RenderTexture* MakeTarget(int width, int height)
{
    auto* target =
        static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    // Defaults go in first so they cannot overwrite the size and formats set below.
    target->ResetToDefaults();
    target->SetWidth(width);
    target->SetHeight(height);
    target->SetColorFormat(0);
    target->SetDepthFormat(2);
    target->GetSettings().m_FilterMode = 0;
    target->OnAfterLoad(4);
    return target;
}

// Leaves the texture as the active render target on return.
bool ReadPixels(GfxDevice& device, RenderTexture* texture, std::vector<uint8_t>& out)
{
    static const float kNoColor[4] = {0, 0, 0, 1};
    RenderTexture::SetActive(texture);
    device.Clear(0, kNoColor, 1.0f, 0);
    // Four bytes per pixel, so 64 by 32 needs 8192. The cast makes the multiplication run in
    // size_t.
    out.assign((size_t)texture->GetWidth() * texture->GetHeight() * 4, 0);
    return device.CaptureScreenshot(0, 0, texture->GetWidth(), texture->GetHeight(), out.data());
}

std::vector<int> PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    // Rows are contiguous: with width 4, pixel (1, 2) starts at (2 * 4 + 1) * 4 = 36. Coordinates
    // are not checked and must lie inside the image.
    const size_t i = ((size_t)y * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}
} // namespace RenderLoopTesting
