#pragma once
// The per-camera skybox component (class 45): an enable flag and the material a camera on the same
// game object draws as its skybox instead of the level's. The engine does not register the class, so
// no such component is ever loaded or added; a camera then uses the render settings' skybox.

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Objects/PPtr.h"

namespace Corva
{
class Material;
}

class Skybox : public Behaviour
{
    CORVA_OBJECT_CLASS(Skybox, Behaviour, 45)

public:
    Skybox(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The material reference resolved; null when unset or gone.
    Corva::Material* GetMaterial() const;
    void SetMaterial(Corva::Material* material);

private:
    PPtr<Corva::Material> m_CustomSkybox;
};
