#pragma once
// The engine's own particle shaders: "Particles/Alpha Blended" and "Particles/Additive", the
// vertex colour times one texture (_MainTex). The game's shader of that name wins when it has one.

namespace Corva
{
class Material;
}

enum ParticleShaderKind
{
    kParticleShaderAlphaBlended = 0,
    kParticleShaderAdditive = 1,
};

const char* GetParticleShaderName(ParticleShaderKind kind);
// A new internal material with the shader of that kind; null when no shader can be had.
Corva::Material* CreateParticleMaterial(ParticleShaderKind kind);
