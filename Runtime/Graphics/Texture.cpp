/*
 * Keeps a texture's sampling settings, device ID and bound shader environments in step. The
 * setters compare, store and then call the virtual ApplySettings, so a subclass can extend what
 * reaches the device; mip bias and UV scale also go out to the environments in m_TexEnvUsers. The
 * static functions change engine-wide state and walk the live textures to reload them or re-apply
 * their settings, and a reload leaves procedural textures to a registered callback. The ID
 * registry is a plain map without a lock, and constructing a texture does not enter it there.
 */
#include "Runtime/Graphics/Texture.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TextureEnvironmentUser.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Texture, true)

namespace
{
int s_MasterTextureLimit = 0;
int s_AnisoMode = 1;
const int kForcedMinAniso = 9;
const int kMaxAniso = 16;

// Main thread only, like every other piece of texture state.
std::map<int, Texture*>& Registry()
{
    // Built on the first call, so it is ready whatever order static objects are constructed in.
    static std::map<int, Texture*> registry;
    return registry;
}

// Procedural textures (class 186) reload through their materials, after the other textures.
const int kProceduralTextureClassID = 186;
void (*s_ProceduralReload)(bool unload, bool load) = nullptr;

// The search is by Texture's class ID, which is what lets callers static_cast the results to
// Texture.
std::vector<Object*> AllTextures()
{
    std::vector<Object*> textures;
    FindAllDerivedObjects(Texture::ClassID, &textures, 0);
    return textures;
}
} // namespace

Texture::Texture(int memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode)
{
    m_TexID = GetRealGfxDevice().CreateTextureID();
}

Texture::~Texture()
{
    // Environments that outlive the texture must not reach back into it when they unbind.
    for (TextureEnvironmentUser* user : m_TexEnvUsers)
    {
        user->m_BoundTexture = nullptr;
        user->m_UserIndex = 0;
    }
    // Does nothing if the ID has already been released, as it has after ~Texture2D.
    Texture::ReleaseMainThreadResources();
}

void Texture::AddTexEnvUser(TextureEnvironmentUser* environment)
{
    environment->m_BoundTexture = this;
    // Read before push_back, so the index is the slot about to be taken: 0 for the first user, 1
    // for the second.
    environment->m_UserIndex = (int)m_TexEnvUsers.size();
    m_TexEnvUsers.push_back(environment);
}

void Texture::RemoveTexEnvUser(TextureEnvironmentUser* environment, int index)
{
    // A stale index is ignored rather than unbinding some other environment.
    if (index < 0 || index >= (int)m_TexEnvUsers.size() || m_TexEnvUsers[index] != environment)
        return;
    // With users A, B, C, removing A at index 0 puts C in slot 0 and leaves C, B. Order is not
    // kept, but no index except C's has to change.
    TextureEnvironmentUser* last = m_TexEnvUsers.back();
    m_TexEnvUsers[index] = last;
    last->m_BoundTexture = this;
    last->m_UserIndex = index;
    m_TexEnvUsers.pop_back();
    // Cleared last because the removed environment may itself be the last entry, whose fields were
    // set again just above.
    environment->m_BoundTexture = nullptr;
    environment->m_UserIndex = 0;
}

void Texture::NotifyMipBiasChanged()
{
    for (TextureEnvironmentUser* user : m_TexEnvUsers)
        user->SetMipBias(m_TextureSettings.m_MipBias);
}

void Texture::SetUVScale(float x, float y)
{
    if (m_UVScaleX == x && m_UVScaleY == y)
        return;
    m_UVScaleX = x;
    m_UVScaleY = y;
    NotifyUVScaleChanged();
}

void Texture::NotifyUVScaleChanged()
{
    for (TextureEnvironmentUser* user : m_TexEnvUsers)
        user->SetUVScale(m_UVScaleX, m_UVScaleY);
}

bool Texture::ReleaseMainThreadResources()
{
    if (m_TexID.IsValid())
    {
        // The registry entry goes before the ID is freed, so a lookup cannot find this texture
        // under an ID the device has taken back. Resetting m_TexID makes a second call harmless.
        UnregisterTextureID(m_TexID);
        GetRealGfxDevice().FreeTextureID(m_TexID);
        m_TexID = TextureID();
    }
    return true;
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    // Out-of-range values move to the nearest end: filter mode 7 becomes 2 and -1 becomes 0.
    m_TextureSettings.m_FilterMode = std::min(std::max(m_TextureSettings.m_FilterMode, 0), 2);
    m_TextureSettings.m_WrapMode = std::min(std::max(m_TextureSettings.m_WrapMode, 0), 1);
}

void Texture::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_UsageMode = 0;
    m_ColorSpace = 0;
}

int Texture::GetActiveTextureColorSpace() const
{
    return GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveTextureColorSpace());
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
    // The environments receive the bias separately from the device settings, so both have to be
    // told.
    NotifyMipBiasChanged();
}

void Texture::SetLightmapFormat(int format)
{
    if (m_UsageMode == format)
        return;
    m_UsageMode = format;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

intptr_t Texture::GetNativeTextureID() const { return GetRealGfxDevice().GetNativeTextureID(m_TexID); }

void Texture::SetMasterTextureLimit(int limit, bool reloadTextures)
{
    if (limit == s_MasterTextureLimit)
        return;
    // Stored before the reload, so code that reads the limit during the uploads below gets the new
    // value.
    s_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    for (Object* object : AllTextures())
    {
        if (object->GetClassID() == kProceduralTextureClassID)
            continue;
        Texture* texture = static_cast<Texture*>(object);
        // Unforced, so a texture may decline: Texture2D keeps its device textures when
        // m_KeepOnDevice is set.
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    if (s_ProceduralReload)
        s_ProceduralReload(true, true);
}

void Texture::SetProceduralReloadFunction(void (*reload)(bool unload, bool load)) { s_ProceduralReload = reload; }

int Texture::GetMasterTextureLimit() { return s_MasterTextureLimit; }

void Texture::SetAnisoMode(int mode, bool force)
{
    if (mode == s_AnisoMode && !force)
        return;
    s_AnisoMode = mode;
    // Mode 0 pins the limits to 1, mode 2 raises the lower one to 9, and other modes allow 1 to
    // 16.
    if (mode == 0)
        GLTextureSettings::SetAnisoLimits(1, 1);
    else if (mode == 2)
        GLTextureSettings::SetAnisoLimits(kForcedMinAniso, kMaxAniso);
    else
        GLTextureSettings::SetAnisoLimits(1, kMaxAniso);
    // Procedural textures are included here, because their settings are re-applied and nothing is
    // reloaded.
    for (Object* object : AllTextures())
        static_cast<Texture*>(object)->ApplySettings();
}

int Texture::GetAnisoMode() { return s_AnisoMode; }

void Texture::ReloadAll(bool unload, bool load, bool forceUnload)
{
    for (Object* object : AllTextures())
    {
        if (object->GetClassID() == kProceduralTextureClassID)
            continue;
        Texture* texture = static_cast<Texture*>(object);
        if (unload)
            texture->UnloadFromGfxDevice(forceUnload);
        if (load)
            texture->UploadToGfxDevice();
    }
    if (s_ProceduralReload)
        s_ProceduralReload(unload, load);
}

// Registering an ID again replaces the texture stored for it.
void Texture::RegisterTextureID(TextureID id, Texture* texture) { Registry()[id.m_ID] = texture; }

// Erasing an ID that was never registered does nothing, so release code need not check first.
void Texture::UnregisterTextureID(TextureID id) { Registry().erase(id.m_ID); }

Texture* Texture::FindTextureByID(TextureID id)
{
    auto found = Registry().find(id.m_ID);
    // Uses find rather than operator[], which would insert a null entry for each unknown ID.
    return found == Registry().end() ? nullptr : found->second;
}
