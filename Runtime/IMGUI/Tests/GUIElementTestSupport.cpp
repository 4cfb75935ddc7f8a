/*
 * Makes the engine state that GUI element tests run in and logs which elements get drawn.
 * Constructing a GUIScene runs the one-time class start-up, then creates the render manager if the
 * scene owns it, and empties both logs. Its Make functions all go through MakeObject, which keeps
 * each game object for the destructor. The logs belong to the process and not to a scene, so a
 * second scene made while another is alive wipes what the first had logged.
 */
#include "Runtime/IMGUI/Tests/GUIElementTestSupport.h"

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIElementClasses.h"
#include "Runtime/IMGUI/GUIElementSet.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace GUIElementTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(RecordingGUIElement, false)

void RecordingGUIElement::RenderGUIElement(const Rectf& cameraRect)
{
    // Both lists grow together, so entry i of each describes the same draw. Clearing only one of
    // them breaks that pairing until both are cleared.
    Draws().push_back(name);
    DrawRects().push_back(cameraRect);
}

std::vector<std::string>& Draws()
{
    static std::vector<std::string> draws;
    return draws;
}

std::vector<Rectf>& DrawRects()
{
    static std::vector<Rectf> rects;
    return rects;
}

void EnsureGUIWorld()
{
    // The initialiser of a local static runs once per process, so later scenes skip the whole
    // start-up and reuse the registered classes.
    static const bool ready = [] {
        RegisterCameraClass();
        RegisterLightClass();
        RegisterTextureClasses();
        RegisterRenderTextureClass();
        RegisterMaterialClass();
        RegisterShaderClasses();
        RegisterFontClass();
        Mesh::RegisterClassCallbacks();
        RegisterGUIElementClasses();
        Object::RegisterClassCallbacks(RecordingGUIElement::ClassID, &RecordingGUIElement::RegisterClass, nullptr,
                                       nullptr, nullptr);
        GameObjectTesting::EnsureEngineInitialized();
        // The harness numbers the messages after the class start-up: the camera's and the
        // lights' handlers are registered again.
        Camera::InitializeClass();
        if (GetLightManager() == nullptr)
            Light::InitializeClass();
        GetMessageHandler()->Initialize();
        return true;
    }();
    (void)ready;
}

GUIScene::GUIScene(bool ownsRenderManager) : m_OwnsRenderManager(ownsRenderManager)
{
    EnsureGUIWorld();
    if (m_OwnsRenderManager)
        CreateRenderManager();
    Draws().clear();
    DrawRects().clear();
}

GUIScene::~GUIScene()
{
    // The object made last goes first. These are plain pointers that nothing checks, so a test
    // must not destroy one of the objects itself.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        GameObjectTesting::DestroyHierarchy(**it);
    // The removals of the destroyed elements, taken as a draw would take them.
    if (GUIElementSet* set = GUIElementSet::Get())
        set->ApplyPendingChanges();
    // Comes after the loop, so the scene's cameras are destroyed while the render manager still
    // exists.
    if (m_OwnsRenderManager)
        DestroyRenderManager();
}

Corva::GameObject& GUIScene::MakeObject(const char* name, float x, float y, float z, unsigned layer)
{
    Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name);
    gameObject.SetLayer(layer);
    GameObjectTesting::TransformOf(gameObject).SetLocalPosition(Vector3f(x, y, z));
    m_Objects.push_back(&gameObject);
    return gameObject;
}

RecordingGUIElement& GUIScene::MakeRecorder(const char* name, const Rectf& rect, float z, unsigned layer)
{
    Corva::GameObject& gameObject = MakeObject(name, 0.0f, 0.0f, z, layer);
    RecordingGUIElement& element = AddComponent<RecordingGUIElement>(gameObject);
    element.name = name;
    element.rect = rect;
    return element;
}

Camera& GUIScene::MakeCameraWithLayer(const char* name, UInt32 cullingMask, GUILayer** layer)
{
    Corva::GameObject& gameObject = MakeObject(name);
    Camera& camera = AddComponent<Camera>(gameObject);
    camera.SetCullingMask(cullingMask);
    GUILayer& guiLayer = AddComponent<GUILayer>(gameObject);
    if (layer != nullptr)
        *layer = &guiLayer;
    return camera;
}

GUITexture& GUIScene::MakeTextureElement(const char* name, float x, float y, float z, float sx, float sy, unsigned layer)
{
    Corva::GameObject& gameObject = MakeObject(name, x, y, z, layer);
    // The x and y scales are shares of the viewport: 0.5 spans 160 of 320 pixels, and 0 leaves
    // just the pixel inset.
    GameObjectTesting::TransformOf(gameObject).SetLocalScale(Vector3f(sx, sy, 1.0f));
    return AddComponent<GUITexture>(gameObject);
}
} // namespace GUIElementTesting
