#pragma once
// The GUI element tests' world: the GUI classes registered before the engine classes start (so
// the element set exists), a recording element whose rectangle the test sets, and game objects
// with cameras, layers and texture elements made from code.

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUITexture.h"

namespace GUIElementTesting
{
// Draws nothing: notes its name in Draws() and gives the rectangle it was told.
class RecordingGUIElement : public GUIElement
{
    CORVA_OBJECT_CLASS(RecordingGUIElement, GUIElement, 7)
public:
    RecordingGUIElement(int label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf&) override { return rect; }

    std::string name;
    Rectf rect{0.0f, 0.0f, 0.0f, 0.0f};
};

std::vector<std::string>& Draws();
// The camera rectangles the recording elements were drawn for, in order.
std::vector<Rectf>& DrawRects();

// Registers the GUI classes, the camera and texture classes and the recording element once.
void EnsureGUIWorld();

// Keeps what a test made and destroys it at the end.
class GUIScene
{
public:
    // With ownsRenderManager the scene makes the render manager and destroys it at its end.
    explicit GUIScene(bool ownsRenderManager = true);
    ~GUIScene();

    // An active game object at local position (x, y, z) in the layer.
    Corva::GameObject& MakeObject(const char* name, float x = 0.0f, float y = 0.0f, float z = 0.0f, unsigned layer = 0);
    RecordingGUIElement& MakeRecorder(const char* name, const Rectf& rect, float z = 0.0f, unsigned layer = 0);
    // A camera (defaults, the given mask) with an enabled GUI layer on one game object.
    Camera& MakeCameraWithLayer(const char* name, UInt32 cullingMask, GUILayer** layer = nullptr);
    // A texture element on its own object at viewport position (x, y), local z, scale (sx, sy).
    GUITexture& MakeTextureElement(const char* name, float x, float y, float z, float sx, float sy, unsigned layer = 0);

    template <class T>
    T& AddComponent(Corva::GameObject& gameObject)
    {
        auto* component = static_cast<T*>(Object::Produce(T::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        component->ResetToDefaults();
        gameObject.AddComponentInternal(*component);
        component->OnAfterLoad(0);
        return *component;
    }

private:
    std::vector<Corva::GameObject*> m_Objects;
    bool m_OwnsRenderManager;
};
} // namespace GUIElementTesting
