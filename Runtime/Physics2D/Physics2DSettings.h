#pragma once
// The project's 2D physics configuration (global manager slot 16): gravity, the default material,
// the solver iterations, the library tuning values, the query and callback switches and the
// 32 x 32 layer collision matrix. Its class start creates the 2D world, its class end destroys it.

#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/PPtr.h"

class PhysicsMaterial2D;

class Physics2DSettings : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(Physics2DSettings, GlobalGameManager, 19)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kLayerCount = 32;

    Physics2DSettings(int memoryLabel, ObjectCreationMode mode);
    ~Physics2DSettings() override;

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    void CheckConsistency() override;

    static void InitClass();
    static void CleanupClass();

    // Pushes the tuning values the library takes at run time into the world's shapes and
    // fixtures; the others are the library's compiled values and are only compared with them.
    void ApplyTuning();

    // True when layers a and b do not collide; false with an error for a layer outside 0..31.
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    Vector2f GetGravity() const { return m_Gravity; }
    // Non-finite gravity is refused; a gravity other than (0, 0) wakes the bodies it pulls.
    void SetGravity(const Vector2f& gravity);
    PPtr<PhysicsMaterial2D> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicsMaterial2D> material) { m_DefaultMaterial = material; }
    int GetVelocityIterations() const { return m_VelocityIterations; }
    int GetPositionIterations() const { return m_PositionIterations; }
    void SetVelocityIterations(int count);
    void SetPositionIterations(int count);
    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    float GetMaxLinearCorrection() const { return m_MaxLinearCorrection; }
    float GetMaxAngularCorrection() const { return m_MaxAngularCorrection; }
    float GetMaxTranslationSpeed() const { return m_MaxTranslationSpeed; }
    float GetMaxRotationSpeed() const { return m_MaxRotationSpeed; }
    float GetMinPenetrationForPenalty() const { return m_MinPenetrationForPenalty; }
    float GetBaumgarteScale() const { return m_BaumgarteScale; }
    float GetBaumgarteTimeOfImpactScale() const { return m_BaumgarteTimeOfImpactScale; }
    float GetTimeToSleep() const { return m_TimeToSleep; }
    float GetLinearSleepTolerance() const { return m_LinearSleepTolerance; }
    float GetAngularSleepTolerance() const { return m_AngularSleepTolerance; }
    void SetVelocityThreshold(float value);
    void SetMinPenetrationForPenalty(float value);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool on) { m_RaycastsHitTriggers = on; }
    bool GetRaycastsStartInColliders() const { return m_RaycastsStartInColliders; }
    void SetRaycastsStartInColliders(bool on) { m_RaycastsStartInColliders = on; }
    bool GetChangeStopsCallbacks() const { return m_ChangeStopsCallbacks; }
    void SetChangeStopsCallbacks(bool on) { m_ChangeStopsCallbacks = on; }
    const std::vector<UInt32>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

private:
    // Every value into its range, the matrix to 32 words.
    void Clamp();

    Vector2f m_Gravity{0, -9.81f};
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int m_VelocityIterations = 8;
    int m_PositionIterations = 3;
    float m_VelocityThreshold = 1;
    float m_MaxLinearCorrection = 0.2f;
    float m_MaxAngularCorrection = 8;
    float m_MaxTranslationSpeed = 100;
    float m_MaxRotationSpeed = 360;
    float m_MinPenetrationForPenalty = 0.01f;
    float m_BaumgarteScale = 0.2f;
    float m_BaumgarteTimeOfImpactScale = 0.75f;
    float m_TimeToSleep = 0.5f;
    float m_LinearSleepTolerance = 0.01f;
    float m_AngularSleepTolerance = 2;
    bool m_RaycastsHitTriggers = true;
    bool m_RaycastsStartInColliders = true;
    bool m_ChangeStopsCallbacks = false;
    std::vector<UInt32> m_LayerCollisionMatrix;
};

// The settings of slot 16; the pointer form answers null when there are none.
Physics2DSettings& GetPhysics2DSettings();
Physics2DSettings* GetPhysics2DSettingsPtr();
