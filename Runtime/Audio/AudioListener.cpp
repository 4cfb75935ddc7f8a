#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioFilterDSPs.h"
#include "Runtime/Audio/AudioKitLog.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioListener, false)

namespace
{
void OnDidAddComponentHandler(Object* receiver, int, MessageData&)
{
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}

// Unit length, or zero for a vector too short to have a direction.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f::zero;
}
} // namespace

AudioListener::AudioListener(int memoryLabel, ObjectCreationMode mode) : AudioBehaviour(memoryLabel, mode), m_Node(this)
{
}

AudioListener::~AudioListener()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveAudioListener(this);
    m_Node.RemoveFromList();
}

// Only the behaviour's fields.
template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioListener)

void AudioListener::InitializeClass()
{
    RegisterMessageCallback(ClassID, kOnDidAddComponent, &OnDidAddComponentHandler, 0);
    AudioMemberCalls& calls = GetAudioMemberCalls();
    calls.listenerNode = [](AudioListener& listener) -> ListNode<AudioListener>& { return listener.GetNode(); };
    calls.listenerUpdate = [](AudioListener& listener) { listener.Update(); };
    calls.listenerFixedUpdate = [](AudioListener& listener) { listener.FixedUpdate(); };
    calls.listenerReleaseFilterDSPs = [](AudioListener& listener) { listener.ReleaseFilters(); };
    calls.listenerApplyFilters = [](AudioListener& listener) { listener.ApplyFilters(); };
}

void AudioListener::AddToManager()
{
    if (Corva::GameObject* gameObject = GetGameObject())
        if (Transform* transform = gameObject->GetTransform())
            m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->AddAudioListener(this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveAudioListener(this);
}

void AudioListener::Update()
{
    if (m_VelocityUpdateMode == 0)
        if (AudioManager* manager = GetAudioManagerIfExists(); manager && GetGameObject())
            m_VelocityUpdateMode = manager->GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 2)
        UpdateAttributes();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        if (AudioManager* manager = GetAudioManagerIfExists(); manager && GetGameObject())
            m_VelocityUpdateMode = manager->GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 1)
        UpdateAttributes();
}

void AudioListener::UpdateAttributes()
{
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    AudioManager* manager = GetAudioManagerIfExists();
    if (!transform || !manager)
        return;
    const Vector3f position = transform->GetPosition();
    // Even on a rigid body the listener's velocity is its change of place per frame.
    TimeManager* time = GetTimeManager();
    const Vector3f velocity = (position - m_LastPosition) * (time ? time->GetInvDeltaTime() : 0.0f);
    const Vector3f up = NormalizedOrZero(transform->TransformDirection(Vector3f::yAxis));
    const Vector3f forward = NormalizedOrZero(transform->TransformDirection(Vector3f::zAxis));
    manager->UpdateListenerAttributes(position, velocity, up, forward);
    m_LastPosition = position;
}

void AudioListener::ApplyFilters()
{
    Corva::GameObject* gameObject = GetGameObject();
    AudioManager* manager = GetAudioManagerIfExists();
    if (!gameObject || !manager)
        return;
    std::vector<AudioKit::DSP> dsps;
    CollectFilterDSPs(*gameObject, true, dsps);
    AudioKit::ChannelGroup effects = manager->GetChannelGroup_FX_IgnoreVolume();
    for (AudioKit::DSP& dsp : dsps)
    {
        LogAudioKitFailure(dsp.remove(), GetInstanceID());
        LogAudioKitFailure(effects.addDSP(dsp), GetInstanceID());
    }
}

void AudioListener::ReleaseFilters()
{
    if (Corva::GameObject* gameObject = GetGameObject())
        ReleaseFilterDSPs(*gameObject);
}
