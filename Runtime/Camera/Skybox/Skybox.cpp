/*
 * Holds the material as a reference that is resolved anew on each GetMaterial call.
 */
#include "Runtime/Camera/Skybox/Skybox.h"

#include "Runtime/Shaders/Material.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Skybox, false)

Corva::Material* Skybox::GetMaterial() const
{
    return m_CustomSkybox.Resolve();
}

void Skybox::SetMaterial(Corva::Material* material)
{
    m_CustomSkybox = PPtr<Corva::Material>(material);
}
