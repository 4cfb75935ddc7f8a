#pragma once
// Named quality levels (lights, shadows, skin weights, texture resolution and filtering,
// antialiasing, vertical sync, level-of-detail bias and limit, particle raycast budget) and the
// index of the current one, which is applied to the texture layer and the level-of-detail manager.

#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"

struct QualitySetting
{
    std::string name = "Fastest";
    int pixelLightCount = 0;
    int shadows = 0;
    int shadowResolution = 0;
    int shadowProjection = 1;
    int shadowCascades = 1;
    float shadowDistance = 15.0f;
    int blendWeights = 1;
    int textureQuality = 1;
    int anisotropicTextures = 0;
    int antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    int vSyncCount = 0;
    float lodBias = 0.3f;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// What ApplySettings handed to the texture layer and the level-of-detail manager.
struct AppliedQualityValues
{
    int anisotropicMode = 0;
    int masterTextureLimit = 0;
    float lodBias = 0.0f;
    int maximumLODLevel = 0;
};

class QualitySettings : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(QualitySettings, GlobalGameManager, 47)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    QualitySettings(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode) {}

    // Takes the level stored in the "CorvaGraphicsQuality" preference, then applies the current level.
    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    // The six built-in levels, "Good" current.
    void ResetToDefaults() override;

    // Hands the current level's values to the texture layer and the level-of-detail manager.
    const AppliedQualityValues& ApplySettings();
    const AppliedQualityValues& GetLastAppliedValues() const { return m_Applied; }
    float GetShadowDistance() const;
    // The current level; a default level while the list is empty or the index is out of range.
    const QualitySetting& GetCurrent() const;

    int GetCurrentIndex() const { return m_CurrentQuality; }
    void SetCurrentIndex(int index) { m_CurrentQuality = index; }
    std::vector<QualitySetting>& GetLevels() { return m_QualitySettings; }
    const std::vector<QualitySetting>& GetLevels() const { return m_QualitySettings; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int level) { m_StrippedMaximumLODLevel = level; }

    // Built-in level 0..5.
    static QualitySetting GetBuiltinLevel(int index);
    static constexpr int kBuiltinLevelCount = 6;

private:
    int m_CurrentQuality = 0;
    std::vector<QualitySetting> m_QualitySettings;
    int m_StrippedMaximumLODLevel = 0;
    AppliedQualityValues m_Applied;
};

// The manager of global slot 11, or null before the global managers are loaded.
QualitySettings* GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();
