/*
 * Keeps the scene's lightmap sets and a flat table of their texture IDs in step. The sets hold the
 * references; the table is derived from them and is not transferred. Loading, appending and
 * replacing therefore each end in RebuildTextureIDs. The light-probe asset is held only as an
 * instance ID and resolved on request.
 */
#include "Runtime/Graphics/LightmapSettings.h"

#include <algorithm>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(LightmapSettings, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

namespace
{
// The light-probe reference in files; the light-probe class is looked up by name when resolving.
struct LightProbesReference
{
    // Points at the owner's field, so an ID set during a read lands directly in m_LightProbes. The
    // wrapper must not outlive that owner.
    int* instanceID;
    int GetInstanceID() const { return *instanceID; }
    void SetInstanceID(int id) { *instanceID = id; }
    static const char* GetTypeString() { return "PPtr<LightProbes>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferReferenceID(*this, transfer);
    }
};

TextureID IDOf(const PPtr<Texture2D>& reference)
{
    // A reference that resolves to nothing yields ID 0, so the set keeps its three places in the
    // table.
    Texture2D* texture = reference.Resolve();
    return texture ? texture->GetTextureID() : TextureID(0);
}
} // namespace

template <class TransferFunction>
void LightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Lightmap, "m_Lightmap");
    transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
}

LightmapSettings::LightmapSettings(int memoryLabel, ObjectCreationMode mode) : LevelGameManager(memoryLabel, mode) {}

LightmapSettings::~LightmapSettings() = default;

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The temporary wrapper gives the plain integer the type name of a light-probe reference in
    // the transferred data.
    LightProbesReference probes{&m_LightProbes};
    transfer.Transfer(probes, "m_LightProbes");
    // Reading resizes the list: existing entries keep their third reference.
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

void LightmapSettings::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // The transfer fills only the sets, so the table has to be derived once they are in place.
    RebuildTextureIDs();
}

void LightmapSettings::RebuildTextureIDs()
{
    // Set i occupies entries 3i to 3i + 2, so set 2 starts at entry 6. The assignment may
    // reallocate, which makes pointers obtained earlier from GetLightmapTextureIDs invalid.
    m_TextureIDs.assign(m_Lightmaps.size() * 3, TextureID(0));
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_TextureIDs[3 * i] = IDOf(m_Lightmaps[i].m_Lightmap);
        m_TextureIDs[3 * i + 1] = IDOf(m_Lightmaps[i].m_IndirectLightmap);
        m_TextureIDs[3 * i + 2] = IDOf(m_Lightmaps[i].m_ThirdLightmap);
    }
}

Object* LightmapSettings::GetLightProbes() const
{
    const int classID = Object::ClassNameToID("LightProbes");
    // A negative ID means no class of that name is known; instance ID 0 is the null reference.
    // Neither is passed on to be resolved.
    if (classID < 0 || m_LightProbes == 0)
        return nullptr;
    return ResolvePPtr(m_LightProbes, classID);
}

bool LightmapSettings::UseDualLightmapsInForward() const
{
    // The flag alone is not enough: it counts only while the mode is dual lightmaps, and it keeps
    // its value when the mode changes.
    return m_LightmapsMode == kDualLightmapsMode && m_UseDualLightmapsInForward;
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    const int present = (int)m_Lightmaps.size();
    int count = (int)lightmaps.size();
    if (present + count > kMaxLightmaps)
    {
        // With 250 sets present and 10 more offered, 4 are taken. The lower bound of 0 covers a
        // list already past the limit, where the difference would be negative.
        const int allowed = std::max(kMaxLightmaps - present, 0);
        ErrorString(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending only "
                           "%i lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.",
                           count, kMaxLightmaps, allowed));
        count = allowed;
    }
    if (count < 1)
        return;
    // The argument must not be this object's own list, because a vector cannot insert a range
    // taken from itself.
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + count);
    RebuildTextureIDs();
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildTextureIDs();
}

LightmapSettings* GetLightmapSettings()
{
    GameManager* manager = GetGlobalManagerIfExists(kLightmapSettingsSlot);
    // The slot hands back a base-class pointer, so the class is checked before the static cast.
    if (manager == nullptr || !Object::IsDerivedFrom(manager->GetClassID(), LightmapSettings::ClassID))
        return nullptr;
    return static_cast<LightmapSettings*>(manager);
}

void RegisterLightmapSettingsClass()
{
    // Registers only when no callbacks exist yet, so a repeated call changes nothing.
    if (!Object::HasClassCallbacks(LightmapSettings::ClassID))
        Object::RegisterClassCallbacks(LightmapSettings::ClassID, &LightmapSettings::RegisterClass, nullptr, nullptr,
                                       nullptr);
}
