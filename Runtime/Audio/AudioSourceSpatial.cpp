// The source in space: its 3D attributes each update, the pan level and spread from its curves by
// distance from the listener, and the distance gain the mixer asks for.
#include <cmath>

#include "Runtime/Audio/AudioClamp.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"

namespace
{
constexpr int kRigidbodyClassID = 54;

AudioKit::Vector ToKit(const Vector3f& v)
{
    return AudioKit::Vector{v.x, v.y, v.z};
}

// A curve of one key is that key's constant; otherwise the curve at t, held inside its keys.
float EvaluateDistanceCurve(const AnimationCurve& curve, float t, float fallback)
{
    if (curve.GetKeyCount() == 0)
        return fallback;
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    float first = 0.0f, last = 0.0f;
    curve.GetTimeRange(first, last);
    return curve.Evaluate(AudioClamp(t, first, last));
}
} // namespace

Vector3f AudioSource::CurrentVelocity(const Vector3f& position)
{
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject)
        if (Corva::Component* body = gameObject->GetComponentDerivedFrom(kRigidbodyClassID))
        {
            IPhysics* physics = GetIPhysics();
            return physics ? physics->GetRigidbodyVelocity(*body) : Vector3f::zero;
        }
    TimeManager* time = GetTimeManager();
    return (position - m_LastPosition) * (time ? time->GetInvDeltaTime() : 0.0f);
}

bool AudioSource::Update3D(AudioKit::Channel channel)
{
    if (!channel)
        return false;
    bool playing = false;
    if (channel.isPlaying(&playing) == AudioKit::RESULT_INVALID_HANDLE)
        return false;
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    if (!transform)
        return false;
    const Vector3f position = transform->GetPosition();
    const Vector3f velocity = CurrentVelocity(position);

    // The cone is a full circle, so the orientation is not heard; it is kept for the kit.
    Vector3f orientation = QuaternionToEuler(transform->GetRotation());
    const float length = Magnitude(orientation);
    orientation = length > 0.00001f ? orientation / length : Vector3f::zero;
    const AudioKit::Vector kitOrientation = ToKit(orientation);
    channel.set3DConeOrientation(&kitOrientation);

    const AudioKit::Vector kitPosition = ToKit(position);
    const AudioKit::Vector kitVelocity = ToKit(velocity);
    channel.set3DAttributes(&kitPosition, &kitVelocity);

    AudioManager* manager = GetAudioManagerIfExists();
    if (AudioListener* listener = manager ? manager->GetFirstListener() : nullptr)
    {
        const float distance = Magnitude(position - listener->GetLastPosition());
        const float t = distance / m_MaxDistance;
        channel.set3DPanLevel(AudioClamp(EvaluateDistanceCurve(m_PanLevelCustomCurve, t, 1.0f), 0.0f, 1.0f));
        if (GetAudioClip())
        {
            const float spread = EvaluateDistanceCurve(m_SpreadCustomCurve, t, 0.0f) * 360.0f;
            channel.set3DSpread(AudioClamp(spread, 0.0f, 360.0f));
        }
        // A low-pass filter with a distance curve closes as the source recedes.
        if (AudioLowPassFilter* lowPass = gameObject ? AudioLowPassFilter::FindOn(*gameObject) : nullptr)
            lowPass->UpdateFromDistance(t);
    }
    m_LastPosition = position;
    return true;
}

float AudioSource::CalculateRolloff(float distance, float rolloffScale) const
{
    float gain = 1.0f;
    switch (m_RolloffMode)
    {
    case kRolloffLogarithmic:
        if (m_MinDistance < distance && rolloffScale != 1.0f)
            distance = m_MinDistance + rolloffScale * (distance - m_MinDistance);
        gain = m_MinDistance / std::max(distance, 0.000001f);
        break;
    case kRolloffLinear:
        gain = m_MaxDistance - m_MinDistance <= 0.0f ? 1.0f
                                                     : (m_MaxDistance - distance) / (m_MaxDistance - m_MinDistance);
        break;
    case kRolloffCustom:
        // The curve's own wrap modes apply outside its keys.
        gain = m_MaxDistance <= 0.0f ? 1.0f : m_RolloffCustomCurve.Evaluate(distance / m_MaxDistance);
        break;
    default:
        break;
    }
    return AudioClamp(gain, 0.0f, 1.0f);
}

float AudioSource::RolloffCallback(AudioKit::Channel channel, float distance)
{
    AudioSource* source = GetSourceFromChannel(channel);
    if (!source)
        return 0.0f;
    AudioManager* manager = GetAudioManagerIfExists();
    return source->CalculateRolloff(distance, manager ? manager->GetRolloffScale() : 1.0f);
}
