#pragma once
// The ES 2.0 device's texture side: GL names for texture IDs, what each of the 32 units has bound,
// sampler parameters, deletion, and the finish before re-uploading a texture on GPUs that need it.

#include <cstdint>

#include "Runtime/GfxDevice/GLES/TextureUnitStateGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

constexpr int kMaxTextureUnitsGLES20 = 32;

class TextureStateGLES20
{
public:
    TextureStateGLES20() { Invalidate(); }

    // The reset of InvalidateState: every unit forgotten, no active unit, no unit used.
    void Invalidate();
    unsigned GetOrCreateGLTextureName(TextureID texture);
    // Units at or above 32 are refused with a logged error.
    void SetTexture(int unit, TextureID texture, int dimension);
    // False, with that error logged, for a unit outside the table (both devices' SetTexture ask this).
    static bool IsSetTextureUnitValid(int unit, TextureID texture);
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMaps);
    void DeleteTexture(TextureID texture);
    // After a context loss: every ID keeps its entry but loses its GL name, which no call deletes.
    static void ForgetAllTextureNames();
    // Before new contents replace a texture's: one glFinish per frame where the caps ask for it.
    void BeforeTextureUpload(TextureID texture);
    void EndFrame() { m_FinishedThisFrame = false; }

    const TextureUnitStateGLES20& Unit(int unit) const { return m_Units[unit]; }
    TextureUnitStateGLES20& Unit(int unit) { return m_Units[unit]; }
    int GetActiveUnit() const { return m_ActiveUnit; }
    int GetUsedUnits() const { return m_UsedUnits; }
    void SetUsedUnits(int count) { m_UsedUnits = count; }
    // Sets or clears the unit's bits of both texture-generation masks from its needs flags.
    void UpdateTexGenMasks(int unit);
    void ClearTexGenMasks(int unit);
    // Makes unit 0 the active unit (a GL call only when it is not).
    void ActivateUnit0() { ActivateUnit(0); }
    void ActivateUnit(int unit);
    // The wrap, filter and anisotropy parameters of the texture bound on `target` of the active unit.
    static void ApplySamplerParams(unsigned target, int filter, int wrap, int anisoLevel, bool hasMipMaps);
    uint32_t GetTexGenPositionMask() const { return m_TexGenPositionMask; }
    uint32_t GetTexGenNormalMask() const { return m_TexGenNormalMask; }

private:
    TextureUnitStateGLES20 m_Units[kMaxTextureUnitsGLES20];
    int m_ActiveUnit = -1;
    int m_UsedUnits = 0;
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;
    bool m_FinishedThisFrame = false;
};
