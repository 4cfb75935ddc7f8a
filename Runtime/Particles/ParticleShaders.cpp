/*
 * Pairs each particle shader kind with its name and its built-in shader data, and creates a
 * material from the two.
 */
#include "Runtime/Particles/ParticleShaders.h"

#include <cstddef>

#include "Runtime/Camera/Effects/EffectMaterial.h"

// An array declared without a bound has no size here, so each comes with a separate size symbol.
extern "C" const unsigned char corva_builtin_particle_alpha_blended_shader[];
extern "C" const size_t corva_builtin_particle_alpha_blended_shader_size;
extern "C" const unsigned char corva_builtin_particle_additive_shader[];
extern "C" const size_t corva_builtin_particle_additive_shader_size;

const char* GetParticleShaderName(ParticleShaderKind kind)
{
    // A kind other than additive counts as alpha blended; CreateParticleMaterial branches the same
    // way, which keeps name and data paired.
    return kind == kParticleShaderAdditive ? "Particles/Additive" : "Particles/Alpha Blended";
}

Corva::Material* CreateParticleMaterial(ParticleShaderKind kind)
{
    if (kind == kParticleShaderAdditive)
        return CreateEffectMaterial(GetParticleShaderName(kind), corva_builtin_particle_additive_shader,
                                    corva_builtin_particle_additive_shader_size);
    return CreateEffectMaterial(GetParticleShaderName(kind), corva_builtin_particle_alpha_blended_shader,
                                corva_builtin_particle_alpha_blended_shader_size);
}
