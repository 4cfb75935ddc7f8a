/*
 * Carries the 2D configuration from its serialized fields to the Box2D world. Transfer fills the
 * fields and brings them into range, then OnAfterLoad pushes them out through SetGravity and
 * ApplyTuning. The iteration counts are not pushed, because Physics2DManager::FixedUpdate reads
 * them at each step. Layer queries rest on the matrix having 32 words, which the constructor,
 * Clamp and ResetToDefaults see to.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Physics2D/Physics2DClamp.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Physics2DSettings, false)

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTuningMinimum = 0.0001f;
constexpr float kTuningMaximum = 1000000.0f;
} // namespace

// Dereferences without a check, so the slot must be filled; code that may run without settings,
// such as FixedUpdate, takes the pointer form and brings its own fallbacks.
Physics2DSettings& GetPhysics2DSettings()
{
    return *GetPhysics2DSettingsPtr();
}

Physics2DSettings* GetPhysics2DSettingsPtr()
{
    return static_cast<Physics2DSettings*>(GetGlobalManagerIfExists(kPhysics2DSettingsSlot));
}

void Physics2DSettings::InitClass()
{
    // Data stored under m_DeleteStopsCallbacks is read into m_ChangeStopsCallbacks, the name
    // Transfer uses.
    RegisterFieldRename("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    CreatePhysics2DWorld();
}

void Physics2DSettings::CleanupClass()
{
    DestroyPhysics2DWorld();
}

Physics2DSettings::Physics2DSettings(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode)
{
    // The matrix has no initialiser in the header, and GetIgnoreLayerCollision indexes it without
    // a size test. All bits set means that every pair of layers collides.
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
}

Physics2DSettings::~Physics2DSettings() = default;

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", 0x200000);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // A pass that only remaps object references is done once m_DefaultMaterial is through; a new
    // PPtr field has to go above this test or its reference is not remapped.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_RaycastsStartInColliders, "m_RaycastsStartInColliders");
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    // Pads after the three bools so that the array behind them starts at an aligned position.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
    if constexpr (TransferFunction::IsReading())
    {
        // Gravity is marked finite: a file's NaN or infinity becomes the default rather than
        // reaching the world.
        if (!std::isfinite(m_Gravity.x) || !std::isfinite(m_Gravity.y))
        {
            ErrorStringObject("Physics2DSettings: m_Gravity is not finite and becomes (0, -9.81)", GetInstanceID());
            m_Gravity = Vector2f(0, -9.81f);
        }
        // Clamp leaves gravity alone, hence the separate test above.
        Clamp();
    }
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings)

void Physics2DSettings::Clamp()
{
    m_VelocityIterations = m_VelocityIterations <= 1 ? 1 : m_VelocityIterations;
    m_PositionIterations = m_PositionIterations <= 1 ? 1 : m_PositionIterations;
    // Ten fields that share one range. The minimum is above zero, so a stored 0 becomes 0.0001;
    // m_MinPenetrationForPenalty is handled apart because its upper limit is 1.
    float* const tuning[] = {&m_VelocityThreshold,    &m_MaxLinearCorrection, &m_MaxAngularCorrection,
                             &m_MaxTranslationSpeed,  &m_MaxRotationSpeed,    &m_BaumgarteScale,
                             &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep,   &m_LinearSleepTolerance,
                             &m_AngularSleepTolerance};
    for (float* value : tuning)
        *value = ClampPhysics2DSetting(*value, kTuningMinimum, kTuningMaximum);
    m_MinPenetrationForPenalty = ClampPhysics2DSetting(m_MinPenetrationForPenalty, kTuningMinimum, 1.0f);
    // Words already present are kept: a matrix of 8 words gains 24 with every bit set, and one of
    // 40 loses its last 8.
    m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    Clamp();
}

void Physics2DSettings::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Gravity = Vector2f(0, -9.81f);
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8;
    m_MaxTranslationSpeed = 100;
    m_MaxRotationSpeed = 360;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2;
    m_RaycastsHitTriggers = true;
    m_RaycastsStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
    ApplyTuning();
}

// Transfer changes fields only, so loaded values reach the world here. Passing m_Gravity to its
// own setter is done for the world's copy and for the waking of bodies.
void Physics2DSettings::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    SetGravity(m_Gravity);
    ApplyTuning();
}

void Physics2DSettings::SetGravity(const Vector2f& gravity)
{
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y))
    {
        ErrorStringObject("Physics2DSettings: gravity must be finite", GetInstanceID());
        return;
    }
    m_Gravity = gravity;
    b2World* world = GetPhysics2DWorld();
    if (!world)
        return;
    world->SetGravity(b2Vec2(gravity.x, gravity.y));
    if (gravity.x == 0 && gravity.y == 0)
        return;
    // Box2D does not integrate sleeping bodies, so without this loop a resting body would ignore
    // the new gravity. Static and kinematic bodies and those with a gravity scale of 0 are not
    // pulled and are left as they are.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
    {
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0)
            body->SetAwake(true);
    }
}

void Physics2DSettings::SetVelocityIterations(int count)
{
    m_VelocityIterations = count <= 1 ? 1 : count;
}

void Physics2DSettings::SetPositionIterations(int count)
{
    m_PositionIterations = count <= 1 ? 1 : count;
}

void Physics2DSettings::SetVelocityThreshold(float value)
{
    m_VelocityThreshold = ClampPhysics2DSetting(value, kTuningMinimum, kTuningMaximum);
    // Existing fixtures hold their own threshold, so the new value has to be pushed to them.
    ApplyTuning();
}

void Physics2DSettings::SetMinPenetrationForPenalty(float value)
{
    m_MinPenetrationForPenalty = ClampPhysics2DSetting(value, kTuningMinimum, 1.0f);
    ApplyTuning();
}

void Physics2DSettings::ApplyTuning()
{
    Physics2DTuningValues values;
    values.velocityThreshold = m_VelocityThreshold;
    values.maxLinearCorrection = m_MaxLinearCorrection;
    // The settings keep angles in degrees and the library works in radians: the default of 8
    // becomes about 0.14.
    values.maxAngularCorrectionRadians = m_MaxAngularCorrection * kDegreesToRadians;
    values.maxTranslation = m_MaxTranslationSpeed;
    values.maxRotationRadians = m_MaxRotationSpeed * kDegreesToRadians;
    values.polygonRadius = m_MinPenetrationForPenalty;
    values.baumgarte = m_BaumgarteScale;
    values.toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    values.timeToSleep = m_TimeToSleep;
    values.linearSleepTolerance = m_LinearSleepTolerance;
    values.angularSleepToleranceRadians = m_AngularSleepTolerance * kDegreesToRadians;
    ApplyPhysics2DTuning(values);
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    // Guards both uses below: layerA is a vector index, and layerB is a shift count, where
    // shifting a 32-bit word by 32 or more is undefined.
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount)
    {
        ErrorStringObject(FormatString("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d",
                                       kLayerCount - 1),
                          GetInstanceID());
        return false;
    }
    // A set bit means that the pair collides. If word 3 is 0xFFFFFFDF, bit 5 is clear and (3, 5)
    // answers true. Only layerA's word is read, so the answer for (5, 3) comes from word 5.
    return (m_LayerCollisionMatrix[size_t(layerA)] >> layerB & 1u) == 0;
}
