#pragma once
// The classes and message handlers the camera tests of one binary need, registered once before
// the engine starts (the harness numbers the messages after the class start-up, so the handlers
// are registered again once they are numbered).

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Tests/TestSceneRenderer.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Messages/MessageHandler.h"

inline void EnsureCameraTestWorld()
{
    static const bool ready = [] {
        SceneRendererTesting::RegisterSceneRendererClasses();
        RegisterCameraClass();
        RegisterLightClass();
        GameObjectTesting::EnsureEngineInitialized();
        Renderer::RegisterRendererMessages();
        Camera::InitializeClass();
        Light::InitializeClass();
        GetMessageHandler()->Initialize();
        return true;
    }();
    (void)ready;
}
