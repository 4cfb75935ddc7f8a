#pragma once
// The material a halo or flare batch draws with: made once from the game's shader of that name
// (through the script mapper), or from the engine's own text of it when the game has none.

#include <cstddef>

class GfxDevice;
class ShaderChannelBindings;
namespace Corva
{
class Material;
}

// Null when neither shader can be had. The shader and material are internal objects kept for the
// rest of the run.
Corva::Material* CreateEffectMaterial(const char* shaderName, const unsigned char* builtinText, size_t builtinSize);
// Sets pass 0 of the material's shader (its active subshader); the channels to draw with, or null.
const ShaderChannelBindings* SetEffectPass(Corva::Material& material);

// The effects' quads are written in camera space: for the scope's life the view matrix is the
// identity (and the world matrix too where asked); both are put back as they were at its end.
class CameraSpaceDrawScope
{
public:
    CameraSpaceDrawScope(GfxDevice& device, bool identityWorld);
    ~CameraSpaceDrawScope();
    CameraSpaceDrawScope(const CameraSpaceDrawScope&) = delete;
    CameraSpaceDrawScope& operator=(const CameraSpaceDrawScope&) = delete;

private:
    GfxDevice& m_Device;
    float m_SavedView[16];
    float m_SavedWorld[16];
};
