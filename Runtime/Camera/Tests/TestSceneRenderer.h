#pragma once
// A concrete renderer for tests of what sits around the renderer component (render manager, LOD
// groups), on a class ID the engine does not use; it draws nothing.

#include <functional>

#include "Runtime/Camera/Renderer.h"

namespace Corva
{
class GameObject;
}

namespace SceneRendererTesting
{
class TestSceneRenderer : public Renderer
{
    CORVA_OBJECT_CLASS(TestSceneRenderer, Renderer, 24)
public:
    TestSceneRenderer(int label, ObjectCreationMode mode) : Renderer(1, label, mode) {}
    void Render(int, const ShaderChannelBindings&) override {}
    // Runs after the renderer has been told it became visible, as a script's "OnBecameVisible" would.
    void BecameVisible() override
    {
        Renderer::BecameVisible();
        if (onBecameVisible)
            onBecameVisible();
    }
    std::function<void()> onBecameVisible;
};

// Registers the renderer classes and the test renderer before the engine starts (once).
void RegisterSceneRendererClasses();
// A test renderer added to the game object and loaded: on an active object it is queued for the
// next renderer update.
TestSceneRenderer& AddTestRenderer(Corva::GameObject& gameObject, const char* name);
} // namespace SceneRendererTesting
