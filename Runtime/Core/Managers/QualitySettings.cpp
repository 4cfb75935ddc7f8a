/*
 * Keeps a list of quality levels with the index of the current one, and turns that level into
 * values handed to the engine through hooks. Levels come from the built-in table or from
 * serialized data, and CheckConsistency forces them into range. OnAfterLoad runs that check, lets
 * a stored preference replace the index, and then calls ApplySettings, which does the handing
 * over. An edited level or index therefore reaches the hooks only when ApplySettings runs again.
 */
#include "Runtime/Core/Managers/QualitySettings.h"

#include <algorithm>

#include "Platform/Preferences/PlayerPrefs.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/SettingsHooks.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
constexpr UInt32 kLevelMetaFlags = 0x800;

// The rows below are initialized by position, so the field order here must match their columns.
// The many neighbouring ints mean that a swap would still compile.
struct BuiltinLevelRow
{
    const char* name;
    int pixelLights, shadows, shadowResolution, cascades;
    float shadowDistance;
    int blendWeights, textureQuality, anisotropic, antiAliasing, vSync;
    bool softParticles, softVegetation;
    float lodBias;
    int particleRaycastBudget;
};

// The row order is the level index. Index 3, "Good", is used by number as the default in
// ResetToDefaults and CheckConsistency.
const BuiltinLevelRow kBuiltinLevels[QualitySettings::kBuiltinLevelCount] = {
    {"Fastest", 0, 0, 0, 1, 15.0f, 1, 1, 0, 0, 0, false, false, 0.3f, 4},
    {"Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, 0, false, false, 0.4f, 16},
    {"Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, 0, false, false, 0.7f, 64},
    {"Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, 1, false, true, 1.0f, 256},
    {"Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, 1, true, true, 1.5f, 1024},
    {"Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true, true, 2.0f, 4096},
};

// Rounds down to one of the sample counts 0, 2, 4 or 8: 1 gives 0, 3 gives 2, 6 gives 4 and 16
// gives 8. Negative values give 0.
int AntiAliasingSamples(int value)
{
    if (value <= 1)
        return 0;
    if (value <= 3)
        return 2;
    if (value <= 7)
        return 4;
    return 8;
}

void ClampLevel(QualitySetting& level)
{
    level.pixelLightCount = std::max(level.pixelLightCount, 0);
    level.shadows = std::clamp(level.shadows, 0, 2);
    level.shadowResolution = std::clamp(level.shadowResolution, 0, 3);
    level.shadowProjection = std::clamp(level.shadowProjection, 0, 1);
    // The clamp still lets 3 through, so it is lowered to 2 afterwards; the possible results are
    // 1, 2 and 4. Blend weights below follow the same pattern.
    level.shadowCascades = std::clamp(level.shadowCascades, 1, 4);
    if (level.shadowCascades == 3)
        level.shadowCascades = 2;
    level.antiAliasing = AntiAliasingSamples(level.antiAliasing);
    if (level.shadowDistance < 0.0f)
        level.shadowDistance = 0.0f;
    level.blendWeights = std::clamp(level.blendWeights, 1, 4);
    if (level.blendWeights == 3)
        level.blendWeights = 2;
    level.textureQuality = std::clamp(level.textureQuality, 0, 10);
    level.anisotropicTextures = std::clamp(level.anisotropicTextures, 0, 3);
    level.vSyncCount = std::clamp(level.vSyncCount, 0, 2);
    // Also catches a bias that is not a number.
    if (!(level.lodBias > 0.0f))
        level.lodBias = 0.0f;
    level.maximumLODLevel = std::clamp(level.maximumLODLevel, 0, 7);
}
} // namespace

// A level takes at least 64 bytes in a file (an empty name, fourteen numbers, the two flags with
// their padding), which bounds the level count a file can claim.
template <>
struct SerializeTraits<QualitySetting>
{
    // The minimum adds up as 4 for the name length, 14 x 4 for the numbers and 4 for the padded
    // flags, 64 in all. Dropping a field from QualitySetting::Transfer must lower it, or a valid
    // list could be taken for too long. The specialization also has to stay above the code that
    // transfers the vector of levels.
    CORVA_RECORD_SERIALIZE_TRAITS(QualitySetting::GetTypeString(), 64, QualitySetting)
    {
        data.Transfer(transfer);
    }
};

template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(name, "name", kLevelMetaFlags);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kLevelMetaFlags);
    transfer.Transfer(shadows, "shadows", kLevelMetaFlags);
    transfer.Transfer(shadowResolution, "shadowResolution", kLevelMetaFlags);
    transfer.Transfer(shadowProjection, "shadowProjection", kLevelMetaFlags);
    transfer.Transfer(shadowCascades, "shadowCascades", kLevelMetaFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kLevelMetaFlags);
    transfer.Transfer(blendWeights, "blendWeights", kLevelMetaFlags);
    transfer.Transfer(textureQuality, "textureQuality", kLevelMetaFlags);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kLevelMetaFlags);
    transfer.Transfer(antiAliasing, "antiAliasing", kLevelMetaFlags);
    transfer.Transfer(softParticles, "softParticles", kLevelMetaFlags);
    transfer.Transfer(softVegetation, "softVegetation", kLevelMetaFlags | 1);
    // Pads the two flags so that vSyncCount starts aligned.
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kLevelMetaFlags);
    transfer.Transfer(lodBias, "lodBias", kLevelMetaFlags);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kLevelMetaFlags);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kLevelMetaFlags);
    transfer.Align();
}

CORVA_IMPLEMENT_OBJECT_CLASS(QualitySettings, false)

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(5);
    // For a remapping transfer the else branch is discarded at compile time, so the level code is
    // not instantiated for it from here.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // The levels hold no references: nothing below the base is visited.
        return;
    }
    else
    {
        transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kLevelMetaFlags);
        transfer.Transfer(m_QualitySettings, "m_QualitySettings", kLevelMetaFlags);
        transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
    }
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

QualitySettings* GetQualitySettings()
{
    return static_cast<QualitySettings*>(GetGlobalManager(kQualitySettingsSlot));
}

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetGlobalManagerIfExists(kQualitySettingsSlot));
}

// An index outside the table takes the nearest row: -1 gives "Fastest", 9 gives "Fantastic". The
// table has no column for shadowProjection or maximumLODLevel, so both keep the defaults of
// QualitySetting.
QualitySetting QualitySettings::GetBuiltinLevel(int index)
{
    const BuiltinLevelRow& row = kBuiltinLevels[std::clamp(index, 0, kBuiltinLevelCount - 1)];
    QualitySetting level;
    level.name = row.name;
    level.pixelLightCount = row.pixelLights;
    level.shadows = row.shadows;
    level.shadowResolution = row.shadowResolution;
    level.shadowCascades = row.cascades;
    level.shadowDistance = row.shadowDistance;
    level.blendWeights = row.blendWeights;
    level.textureQuality = row.textureQuality;
    level.anisotropicTextures = row.anisotropic;
    level.antiAliasing = row.antiAliasing;
    level.vSyncCount = row.vSync;
    level.softParticles = row.softParticles;
    level.softVegetation = row.softVegetation;
    level.lodBias = row.lodBias;
    level.particleRaycastBudget = row.particleRaycastBudget;
    return level;
}

void QualitySettings::ResetToDefaults()
{
    // Clearing first keeps a repeated reset from appending a second set of levels.
    m_QualitySettings.clear();
    for (int i = 0; i < kBuiltinLevelCount; ++i)
        m_QualitySettings.push_back(GetBuiltinLevel(i));
    m_CurrentQuality = 3;
}

void QualitySettings::CheckConsistency()
{
    // Must come before the index clamp: with an empty list the upper bound would be -1, below the
    // lower bound, which std::clamp does not allow.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetBuiltinLevel(3));
    for (QualitySetting& level : m_QualitySettings)
        ClampLevel(level);
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, (int)m_QualitySettings.size() - 1);
}

void QualitySettings::OnAfterLoad(int)
{
    // The loader does not run the consistency pass: values from a file are clamped here, and a
    // manager made from code gets its level.
    CheckConsistency();
    // The stored preference wins over the serialized index, which serves as the fallback when
    // nothing is stored. With six levels, a stored 9 selects index 5 and a stored -2 selects 0.
    const int stored = PlayerPrefs::GetInt("CorvaGraphicsQuality", m_CurrentQuality);
    if (stored < 0)
        m_CurrentQuality = 0;
    else
        m_CurrentQuality = std::min(stored, (int)m_QualitySettings.size() - 1);
    ApplySettings();
}

const QualitySetting& QualitySettings::GetCurrent() const
{
    // Before the consistency pass the list may be empty or the index out of range.
    static const QualitySetting kDefaultLevel;
    // The unsigned comparison covers a negative index, one past the end and an empty list at once.
    // The fallback is static, so the returned reference stays valid after the call.
    if ((unsigned)m_CurrentQuality >= (unsigned)m_QualitySettings.size())
        return kDefaultLevel;
    return m_QualitySettings[m_CurrentQuality];
}

float QualitySettings::GetShadowDistance() const
{
    return GetCurrent().shadowDistance;
}

const AppliedQualityValues& QualitySettings::ApplySettings()
{
    // Covers a call made before any load. A list that already has levels is not clamped again
    // here, just the index is.
    if (m_QualitySettings.empty())
        CheckConsistency();
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, (int)m_QualitySettings.size() - 1);
    const QualitySetting& level = GetCurrent();
    m_Applied.anisotropicMode = level.anisotropicTextures;
    m_Applied.masterTextureLimit = level.textureQuality;
    m_Applied.lodBias = level.lodBias;
    m_Applied.maximumLODLevel = level.maximumLODLevel;
    // During play the stripped level acts as a lower bound: a level value of 0 with a stripped
    // value of 2 applies 2. The level itself is left unchanged.
    if (Object::IsWorldPlaying())
        m_Applied.maximumLODLevel = std::max(m_Applied.maximumLODLevel, m_StrippedMaximumLODLevel);

    // m_Applied is complete before the first hook runs, so the caller gets the full set of values
    // even when no hook is installed.
    const SettingsHooks& hooks = GetSettingsHooks();
    if (hooks.setAnisotropicMode)
        hooks.setAnisotropicMode(m_Applied.anisotropicMode);
    if (hooks.setMasterTextureLimit)
        hooks.setMasterTextureLimit(m_Applied.masterTextureLimit);
    if (hooks.setLODBias)
        hooks.setLODBias(m_Applied.lodBias);
    if (hooks.setMaximumLODLevel)
        hooks.setMaximumLODLevel(m_Applied.maximumLODLevel);
    return m_Applied;
}
