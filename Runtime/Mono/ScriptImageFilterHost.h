#pragma once
// What a script component's OnRenderImage needs from the camera: the camera of the behaviour's game
// object takes the behaviour's image filter and gives it back. This library does not link the
// camera: the camera library installs its implementation when its class is registered, and
// without one no filter registers. The slot is kept here, in the header, so that installing it
// links nothing of this library either.

class Object;
namespace Corva
{
class Component;
class GameObject;
}

// The source and destination are the camera's render textures (null for the back buffer).
typedef void (*ScriptImageFilterCallback)(Corva::Component* component, Object* source, Object* destination);

class IScriptImageFilterHost
{
public:
    // Nothing when the game object has no camera.
    virtual void AddImageFilter(Corva::GameObject& gameObject, Corva::Component& behaviour,
                                ScriptImageFilterCallback callback, bool transformsToLDR, bool opaque) = 0;
    // Every filter of the behaviour and callback; nothing when there is none or no camera.
    virtual void RemoveImageFilter(Corva::GameObject& gameObject, Corva::Component& behaviour,
                                   ScriptImageFilterCallback callback) = 0;

protected:
    ~IScriptImageFilterHost() = default;
};

inline IScriptImageFilterHost*& ScriptImageFilterHostSlot()
{
    static IScriptImageFilterHost* host = nullptr;
    return host;
}
