/*
 * Ties engine texture IDs to GL names through TextureIdMap and shadows what each texture unit
 * holds, so that a bind which changes nothing makes no GL call. SetTexture is the central path: it
 * looks up the name, activates the unit, binds if needed and updates the texgen masks. Sampler
 * settings go through it on unit 0. The shadow is only right while texture changes pass through
 * this class; after outside changes, Invalidate must run before the next bind.
 */
#include "Runtime/GfxDevice/GLES20/TextureStateGLES20.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/Core/Objects/DenseHashMapInt.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

void TextureStateGLES20::Invalidate()
{
    for (TextureUnitStateGLES20& unit : m_Units)
        unit.Invalidate();
    // -1 equals no unit, so the next SetTexture has to activate its unit again. With m_UsedUnits
    // at 0, no remembered name is trusted either. The ID map and the once-per-frame finish flag
    // are left alone.
    m_ActiveUnit = -1;
    m_UsedUnits = 0;
    m_TexGenPositionMask = 0;
    m_TexGenNormalMask = 0;
}

unsigned TextureStateGLES20::GetOrCreateGLTextureName(TextureID texture)
{
    if (intptr_t name = TextureIdMap::Query(texture))
        return static_cast<unsigned>(name);
    // Only reserves a name; GL makes the texture object, and fixes its target, at the first bind.
    GLuint name = 0;
    GL().GenTextures(1, &name);
    TextureIdMap::Update(texture, static_cast<intptr_t>(name));
    return name;
}

bool TextureStateGLES20::IsSetTextureUnitValid(int unit, TextureID texture)
{
    if (unit >= 0 && unit < kMaxTextureUnitsGLES20)
        return true;
    const std::string message = "SetTexture: texture unit " + std::to_string(unit) + " is outside 0 to " +
                                std::to_string(kMaxTextureUnitsGLES20 - 1) + " (texture ID " +
                                std::to_string(texture.m_ID) + ")";
    LogEngineMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0);
    return false;
}

void TextureStateGLES20::SetTexture(int unit, TextureID texture, int dimension)
{
    if (!IsSetTextureUnitValid(unit, texture))
        return;
    // No dimension, or any, draws as 2D (as the bindings say): left unbound, the unit would be
    // remembered as showing a texture it does not.
    if (dimension == 0 || dimension == 5)
        dimension = 2;
    // An ID without a GL name gives 0, so binding it empties the unit.
    const int name = static_cast<int>(TextureIdMap::Query(texture));
    // Comes before the unchanged check on purpose: callers may go on to issue texture calls for
    // this unit, so it must be active even when the bind is skipped.
    if (unit != m_ActiveUnit)
    {
        GL().ActiveTexture(GL_TEXTURE0 + unit);
        m_ActiveUnit = unit;
    }
    TextureUnitStateGLES20& state = m_Units[unit];
    if (unit < m_UsedUnits && state.boundTexture == name)
        return;
    if (dimension == 4)
        GL().BindTexture(GL_TEXTURE_CUBE_MAP, name);
    else if (dimension == 2)
        GL().BindTexture(GL_TEXTURE_2D, name);
    // One past the highest unit used: after units 0, 3 and 7 it is 8.
    m_UsedUnits = std::max(m_UsedUnits, unit + 1);
    state.boundTexture = name;
    state.dimension = dimension;
    if (state.texGen == -1)
        state.texGen = 0;
    UpdateTexGenMasks(unit);
}

void TextureStateGLES20::UpdateTexGenMasks(int unit)
{
    const TextureUnitStateGLES20& state = m_Units[unit];
    // Unit 3 gives 8. The unsigned 1 keeps the shift well defined up to unit 31.
    const uint32_t bit = 1u << unit;
    m_TexGenPositionMask = state.needsPosition ? m_TexGenPositionMask | bit : m_TexGenPositionMask & ~bit;
    m_TexGenNormalMask = state.needsNormal ? m_TexGenNormalMask | bit : m_TexGenNormalMask & ~bit;
}

void TextureStateGLES20::ClearTexGenMasks(int unit)
{
    // Only the masks change; the unit's own flags stay, so the next UpdateTexGenMasks can set the
    // bits again.
    const uint32_t bit = 1u << unit;
    m_TexGenPositionMask &= ~bit;
    m_TexGenNormalMask &= ~bit;
}

void TextureStateGLES20::ActivateUnit(int unit)
{
    // Does no range check, unlike SetTexture, so the caller must pass a valid unit.
    if (m_ActiveUnit == unit)
        return;
    GL().ActiveTexture(GL_TEXTURE0 + unit);
    m_ActiveUnit = unit;
}

void TextureStateGLES20::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                          bool hasMipMaps)
{
    // Only 2D and cube textures exist on this device: a volume texture's settings would make it a GL
    // name no upload fills and land on the 2D texture unit 0 holds.
    if (dimension != 2 && dimension != 4)
        return;
    // Must come first: SetTexture only looks names up, and without one it would bind 0 and the
    // parameters would miss the texture.
    GetOrCreateGLTextureName(texture);
    SetTexture(0, texture, dimension);
    ApplySamplerParams(dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, filter, wrap, anisoLevel, hasMipMaps);
    // The empty ID binds 0, leaving unit 0 active with no 2D texture on it.
    SetTexture(0, TextureID(), 2);
}

void TextureStateGLES20::ApplySamplerParams(unsigned target, int filter, int wrap, int anisoLevel, bool hasMipMaps)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasAnisoFilter)
        GL().TexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(caps.maxAnisoLevel, anisoLevel));
    const GLint wrapMode = wrap == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    GL().TexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    GL().TexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    // Without mipmaps there are no levels to blend, so filter 2 falls back to 1. A mipmap filter
    // would also leave such a texture incomplete, and it would sample as black.
    if (filter == 2 && !hasMipMaps)
        filter = 1;
    const GLint magnification = filter == 0 ? GL_NEAREST : GL_LINEAR;
    GLint minification = magnification;
    if (hasMipMaps)
        minification = filter == 0   ? GL_NEAREST_MIPMAP_NEAREST
                       : filter == 1 ? GL_LINEAR_MIPMAP_NEAREST
                                     : GL_LINEAR_MIPMAP_LINEAR;
    GL().TexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
    GL().TexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
}

void TextureStateGLES20::DeleteTexture(TextureID texture)
{
    const GLuint name = static_cast<GLuint>(TextureIdMap::Query(texture));
    // An unknown or already deleted ID stops here, so deleting twice does no harm.
    if (name == 0)
        return;
    // The memory tracker's key is the texture ID cast to a pointer, not the GL name.
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(static_cast<uintptr_t>(texture.m_ID)));
    GL().DeleteTextures(1, &name);
    const int units = std::min(GetGraphicsCaps().maxTexImageUnits, kMaxTextureUnitsGLES20);
    // GL may reuse the freed name. A unit still remembered as showing it would make SetTexture
    // skip the new texture's bind.
    for (int unit = 0; unit < units; ++unit)
        if (m_Units[unit].boundTexture == static_cast<int>(name))
            m_Units[unit].Invalidate();
    TextureIdMap::Remove(texture);
}

void TextureStateGLES20::BeforeTextureUpload(TextureID texture)
{
    // A texture without a name has nothing that earlier draws could still be using. One finish
    // covers the rest of the frame, so later uploads skip it.
    if (!GetGraphicsCaps().finishBeforeTextureReupload || m_FinishedThisFrame || TextureIdMap::Query(texture) == 0)
        return;
    GL().Finish();
    m_FinishedThisFrame = true;
}

void TextureStateGLES20::ForgetAllTextureNames()
{
    DenseHashMapInt& map = TextureIdMap::GetMap();
    // Collects the keys first, so the map is not written to while it is being walked.
    dynamic_array<int32_t> ids(kMemGfxDevice);
    map.ForEach([&ids](int32_t key, void*) { ids.push_back(key); });
    // The IDs stay in the map with a null name, so GetOrCreateGLTextureName makes a new one on
    // next use. No GL texture is deleted, and the unit shadows are not touched.
    for (int32_t id : ids)
        map.InsertOrAssign(id, nullptr);
}
