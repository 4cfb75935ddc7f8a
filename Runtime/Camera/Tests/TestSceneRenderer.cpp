/*
 * Registers the renderer classes once per process and builds renderers that are named, attached to
 * a game object and then loaded, in that order. Registration has to come before the first renderer
 * is produced by its class ID.
 */
#include "Runtime/Camera/Tests/TestSceneRenderer.h"

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace SceneRendererTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(TestSceneRenderer, false)

void RegisterSceneRendererClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterRendererClasses();
    Object::RegisterClassCallbacks(TestSceneRenderer::ClassID, &TestSceneRenderer::RegisterClass, nullptr, nullptr,
                                   nullptr);
}

TestSceneRenderer& AddTestRenderer(Corva::GameObject& gameObject, const char* name)
{
    auto* renderer = static_cast<TestSceneRenderer*>(
        Object::Produce(TestSceneRenderer::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    renderer->SetName(name);
    gameObject.AddComponentInternal(*renderer);
    // Attached first, so the load step finds the game object in place.
    renderer->OnAfterLoad(0);
    return *renderer;
}
} // namespace SceneRendererTesting
