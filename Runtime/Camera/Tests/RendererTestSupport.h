#pragma once
// Real game objects with a renderer of a test class (known local bounds) and a component that
// records the visibility messages its game object receives, over the engine's class registry,
// message handler and culling scene.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"

namespace RendererTesting
{
class TestRenderer : public Renderer
{
    CORVA_OBJECT_CLASS(TestRenderer, Renderer, 26)
public:
    TestRenderer(int label, ObjectCreationMode mode) : Renderer(1, label, mode) {}
    void Render(int, const ShaderChannelBindings&) override {}
    void UpdateLocalAABB() override
    {
        ++localBoundsUpdates;
        m_LocalAABB = localBounds;
    }

    // Runs before the renderer's own update, like a script reacting to it.
    void UpdateRenderer() override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
        Renderer::UpdateRenderer();
    }

    AABB localBounds = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    int localBoundsUpdates = 0;
    int updates = 0;
    std::function<void()> onUpdate;
};

// Records "tag:visible" and "tag:invisible" and can run an action inside either message.
class MessageRecorder : public Corva::Component
{
    CORVA_OBJECT_CLASS(MessageRecorder, Corva::Component, 31)
public:
    MessageRecorder(int label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetSupportedMessageMask() const override { return wantsWillRenderObject ? kSupportsOnWillRenderObject : 0; }
    std::string tag;
    bool wantsWillRenderObject = false;
    std::function<void()> onVisible, onInvisible;
};

// The messages every recorder received, in order.
std::vector<std::string>& Messages();

// The renderer's event callbacks by kind (0 became visible, 1 became invisible).
struct EventCounts
{
    int visible = 0;
    int invisible = 0;
    int other = 0;
};
void CountEvents(Renderer& renderer, EventCounts& counts);

// Registers the renderer classes, the test classes and the message handlers and creates the
// culling scene, once per process.
void EnsureRendererEngine();
Corva::GameObject& MakeGameObject(const char* name, bool active = true);
TestRenderer& AddTestRenderer(Corva::GameObject& gameObject);
MessageRecorder& AddMessageRecorder(Corva::GameObject& gameObject, const char* tag);
// Deactivates each component, then destroys them and the game object.
void DestroyGameObject(Corva::GameObject& gameObject);
} // namespace RendererTesting
