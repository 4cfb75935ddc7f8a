/*
 * Builds and tears down the object graphs the canvas tests run on. Constructing a CanvasScene
 * triggers the process-wide registration, after which its Make and Add methods create live objects
 * and hand back references that stay valid while the scene exists. Root game objects and assets
 * are kept in two lists, and the destructor works from these, so children and components are not
 * tracked separately. Quad supplies the vertices that AddQuad gives to its renderer.
 */
#include "Runtime/IMGUI/Canvas/Tests/CanvasTestWorld.h"

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/Canvas/CanvasModule.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace CanvasTesting
{
// A const at namespace scope has internal linkage by default; the extern declaration in the
// included header is what lets other test sources link to this string.
const char* const kStencilShader = R"(Shader "Test/UI Stencil" {
    Properties {
        _MainTex ("Base", 2D) = "white" { }
        _Stencil ("Stencil", Float) = 2
        _StencilOp ("Stencil Operation", Float) = 0
        _ColorMask ("Colour Mask", Float) = 15
    }
    SubShader { Pass { Cull Off } }
})";

const char* const kPlainShader = R"(Shader "Test/UI Plain" {
    Properties {
        _MainTex ("Base", 2D) = "white" { }
        _StencilOp ("Stencil Operation", Float) = 0
        _ColorMask ("Colour Mask", Float) = 15
    }
    SubShader { Pass { Cull Off } }
})";

namespace
{
// The unchecked cast holds because the callback is registered for the RecordingComponent class ID
// alone. A receiver tagged "root" appends "root:dimensions" to the shared event list.
void RecordDimensions(Object* receiver, int, MessageData&)
{
    GameObjectTesting::Events().push_back(static_cast<GameObjectTesting::RecordingComponent*>(receiver)->m_Tag +
                                          ":dimensions");
}

void RecordRemoved(Object* receiver, int, MessageData&)
{
    GameObjectTesting::Events().push_back(static_cast<GameObjectTesting::RecordingComponent*>(receiver)->m_Tag +
                                          ":removed");
}

// Defaults come first so that they cannot overwrite later state, and OnAfterLoad runs last, when
// the component is already attached to its game object.
template <class T>
T& Add(Corva::GameObject& gameObject, int label = kMemBaseObject)
{
    auto* component = static_cast<T*>(Object::Produce(T::ClassID, 0, label, kCreateAndRegister));
    component->ResetToDefaults();
    gameObject.AddComponentInternal(*component);
    component->OnAfterLoad(0);
    return *component;
}
} // namespace

void EnsureCanvasWorld()
{
    // The static's initialiser runs once per process, so each later scene passes straight through.
    static const bool ready = [] {
        RegisterTextureClasses();
        RegisterMaterialClass();
        RegisterShaderClasses();
        Mesh::RegisterClassCallbacks();
        UI::RegisterCanvasModule();
        GameObjectTesting::EnsureEngineInitialized();
        UI::RectTransform::RegisterMessages();
        UI::UIRenderer::RegisterMessages();
        UI::Canvas::InitializeClass();
        RegisterMessageCallback(GameObjectTesting::RecordingComponent::ClassID, kOnRectTransformDimensionsChange,
                                &RecordDimensions, 0);
        RegisterMessageCallback(GameObjectTesting::RecordingComponent::ClassID, kOnRectTransformRemoved, &RecordRemoved,
                                0);
        // Runs after the last callback registration above; a new callback belongs before it.
        GetMessageHandler()->Initialize();
        return true;
    }();
    (void)ready;
}

// The corners are not sorted, so x0 greater than x1 gives a mirrored quad. The uvs run from 0 to 1
// whatever the quad's size.
std::vector<UIVertex> Quad(float x0, float y0, float x1, float y1, ColorRGBA32 color)
{
    const Vector3f corners[4] = {Vector3f(x0, y0, 0), Vector3f(x0, y1, 0), Vector3f(x1, y1, 0), Vector3f(x1, y0, 0)};
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
    std::vector<UIVertex> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(UIVertex{corners[i], color, uvs[i]});
    return out;
}

CanvasScene::CanvasScene()
{
    EnsureCanvasWorld();
}

CanvasScene::~CanvasScene()
{
    // Roots go before assets, so renderers are gone before the materials they draw with. Within
    // the assets the newest goes first, which destroys a material before the shader it was made
    // from.
    for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
        GameObjectTesting::DestroyHierarchy(**it);
    for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
        DestroySingleObject(*it);
}

Corva::GameObject& CanvasScene::MakeUI(const char* name, Corva::GameObject* parent)
{
    Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name);
    // Parenting precedes adding the RectTransform, so that component loads with its parent already
    // in place. Only parentless objects are listed, as children go with their root's hierarchy.
    if (parent != nullptr)
        gameObject.GetTransform()->SetParent(parent->GetTransform());
    else
        m_Roots.push_back(&gameObject);
    Add<UI::RectTransform>(gameObject);
    return gameObject;
}

UI::Canvas& CanvasScene::AddCanvas(Corva::GameObject& gameObject, int renderMode)
{
    auto* canvas = static_cast<UI::Canvas*>(Object::Produce(UI::Canvas::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    canvas->ResetToDefaults();
    // Set after the defaults, which would otherwise replace it, and before OnAfterLoad, so the
    // canvas loads in the requested mode. The shared Add helper has no room for this step.
    canvas->SetRenderMode(renderMode);
    gameObject.AddComponentInternal(*canvas);
    canvas->OnAfterLoad(0);
    return *canvas;
}

UI::UIRenderer& CanvasScene::AddQuad(Corva::GameObject& gameObject, float x0, float y0, float x1, float y1,
                                     Corva::Material* material, ColorRGBA32 vertexColor)
{
    UI::UIRenderer& renderer = Add<UI::UIRenderer>(gameObject);
    const std::vector<UIVertex> quad = Quad(x0, y0, x1, y1, vertexColor);
    // The count must match the number of vertices Quad returns.
    renderer.SetVertices(quad.data(), 4);
    renderer.SetMaterialWithStencil(material, nullptr);
    return renderer;
}

Shader& CanvasScene::MakeShader(const std::string& text)
{
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    shader->SetScriptText(text, true);
    m_Assets.push_back(shader);
    return *shader;
}

Corva::Material& CanvasScene::MakeMaterial(Shader& shader)
{
    Corva::Material* material = Corva::Material::CreateMaterial(shader, 0);
    m_Assets.push_back(material);
    return *material;
}
} // namespace CanvasTesting
