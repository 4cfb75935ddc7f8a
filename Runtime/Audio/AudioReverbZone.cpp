/*
 * Ties a zone component to a reverb object of the audio kit. Enabling the zone creates the reverb
 * if needed, activates it and sends position and properties; after that the per-frame Update
 * resends only position and distances. Changed reverb values therefore reach the kit only through
 * Apply. An empty m_FMODReverb means there is no reverb, a state the zone can be in while enabled,
 * for instance when the kit has no system. The manager reaches the zone through the call table
 * filled in InitializeClass.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include "Runtime/Audio/AudioClamp.h"
#include "Runtime/Audio/AudioKitLog.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioReverbZone, false)

namespace
{
int ClampInt(int value, int minimum, int maximum)
{
    // Example with the range -10000..0: -12000 gives -10000, 50 gives 0, and -300 stays.
    return value < minimum ? minimum : (value < maximum ? value : maximum);
}
} // namespace

AudioReverbZone::AudioReverbZone(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode), m_Node(this)
{
}

AudioReverbZone::~AudioReverbZone()
{
    // The reverb goes first, then the manager's entry. The node is unlinked last and without
    // asking for a manager, so no list keeps pointing at a destroyed zone even when the manager is
    // already gone.
    ReleaseReverb();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveReverbZone(this);
    m_Node.RemoveFromList();
}

template <class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    // The integer fields pass through locals of fixed width, which are copied back once the
    // transfer is done.
    SInt32 preset = m_ReverbPreset, room = m_Room, roomHF = m_RoomHF, reflections = m_Reflections, reverb = m_Reverb,
           roomLF = m_RoomLF;
    transfer.Transfer(preset, "m_ReverbPreset");
    transfer.Transfer(room, "m_Room");
    transfer.Transfer(roomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(roomLF, "m_RoomLF");
    m_ReverbPreset = preset;
    m_Room = room;
    m_RoomHF = roomHF;
    m_Reflections = reflections;
    m_Reverb = reverb;
    m_RoomLF = roomLF;
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

void AudioReverbZone::InitializeClass()
{
    AudioMemberCalls& calls = GetAudioMemberCalls();
    calls.zoneNode = [](AudioReverbZone& zone) -> ListNode<AudioReverbZone>& { return zone.GetNode(); };
    calls.zoneUpdate = [](AudioReverbZone& zone) { zone.Update(); };
    calls.zoneReleaseReverb = [](AudioReverbZone& zone) { zone.ReleaseReverb(); };
    // Recreating is plain AddReverb: zoneReleaseReverb leaves the handle empty, so AddReverb makes
    // a new reverb and applies the zone to it again.
    calls.zoneRecreateReverb = [](AudioReverbZone& zone) { zone.AddReverb(); };
}

void AudioReverbZone::AddToManager()
{
    // AddReverb may give up without a reverb, yet the zone still joins the manager's list, so the
    // manager can have the reverb made later through zoneRecreateReverb.
    AddReverb();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->AddReverbZone(this);
}

void AudioReverbZone::RemoveFromManager()
{
    // The handle is kept, so enabling the zone again skips createReverb and only reactivates and
    // reapplies.
    if (m_FMODReverb)
        LogAudioKitFailure(m_FMODReverb.setActive(false), GetInstanceID());
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveReverbZone(this);
}

void AudioReverbZone::AddReverb()
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (!manager || !manager->GetFMODSystem())
        return;
    if (!m_FMODReverb)
    {
        // The new reverb goes into a local first and is stored only on success; after a failure
        // the member stays empty and a later call tries again.
        AudioKit::Reverb reverb;
        if (!LogAudioKitFailure(manager->GetFMODSystem().createReverb(&reverb), GetInstanceID()))
            return;
        m_FMODReverb = reverb;
    }
    LogAudioKitFailure(m_FMODReverb.setActive(true), GetInstanceID());
    Apply();
    // Runs the kit's update at once, after the activation and the new values, rather than leaving
    // them for the next regular one.
    manager->GetFMODSystem().update();
}

void AudioReverbZone::Set3DAttributes()
{
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    // A zone without a game object or transform is placed at the origin. This method does not test
    // the handle itself; Apply and Update do so before calling it.
    const Vector3f p = transform ? transform->GetPosition() : Vector3f::zero;
    const AudioKit::Vector position{p.x, p.y, p.z};
    LogAudioKitFailure(m_FMODReverb.set3DAttributes(&position, m_MinDistance, m_MaxDistance), GetInstanceID());
}

void AudioReverbZone::Apply()
{
    // Lets OnAfterLoad call this on a zone that has no reverb yet; AddReverb applies the values
    // once it has made one.
    if (!m_FMODReverb)
        return;
    Set3DAttributes();
    const AudioKit::ReverbProperties properties = GetReverbProperties();
    LogAudioKitFailure(m_FMODReverb.setProperties(&properties), GetInstanceID());
}

void AudioReverbZone::Update()
{
    if (m_FMODReverb)
        Set3DAttributes();
}

void AudioReverbZone::ReleaseReverb()
{
    if (m_FMODReverb)
        m_FMODReverb.release();
    // Clearing the handle is what makes the other methods see that the reverb is gone. If it kept
    // its old value, AddReverb would skip creation and activate a released reverb.
    m_FMODReverb = AudioKit::Reverb();
}

AudioKit::ReverbProperties AudioReverbZone::GetReverbProperties() const
{
    // A preset record is returned as it stands, so the zone's own fields have no say while the
    // preset is in 0..26.
    if (IsReverbPreset(m_ReverbPreset))
        return GetReverbPreset(m_ReverbPreset);
    AudioKit::ReverbProperties p;
    p.instance = 0;
    // -1 marks a record that comes from no preset; preset records carry their number here. The
    // modulation, LF decay ratio and flags below are the same constants that GetReverbPreset uses.
    p.environment = -1;
    p.envDiffusion = 1.0f;
    p.room = m_Room;
    p.roomHF = m_RoomHF;
    p.roomLF = m_RoomLF;
    p.decayTime = m_DecayTime;
    p.decayHFRatio = m_DecayHFRatio;
    p.decayLFRatio = 1.0f;
    p.reflections = m_Reflections;
    p.reflectionsDelay = m_ReflectionsDelay;
    p.reverb = m_Reverb;
    p.reverbDelay = m_ReverbDelay;
    p.modulationTime = 0.25f;
    p.modulationDepth = 0.0f;
    p.hfReference = m_HFReference;
    p.lfReference = m_LFReference;
    p.diffusion = m_Diffusion;
    p.density = m_Density;
    p.flags = 0x33F;
    return p;
}

void AudioReverbZone::InitFromPreset()
{
    // With a user preset the record is built from these same fields, so the values it carries come
    // back unchanged. With preset 4, for example, m_RoomHF becomes -1200 and m_Reverb 1030.
    const AudioKit::ReverbProperties p = GetReverbProperties();
    m_Room = p.room;
    m_RoomHF = p.roomHF;
    m_RoomLF = p.roomLF;
    m_DecayTime = p.decayTime;
    m_DecayHFRatio = p.decayHFRatio;
    m_Reflections = p.reflections;
    m_ReflectionsDelay = p.reflectionsDelay;
    m_Reverb = p.reverb;
    m_ReverbDelay = p.reverbDelay;
    m_HFReference = p.hfReference;
    m_LFReference = p.lfReference;
    m_Diffusion = p.diffusion;
    m_Density = p.density;
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Brings the loaded fields in line with the loaded preset. Apply does not depend on this copy,
    // as it asks GetReverbProperties for the record itself, but code reading the fields does.
    InitFromPreset();
    Apply();
}

void AudioReverbZone::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    // Must be set before InitFromPreset, which fills the remaining fields from it: room -1000,
    // decay time 1.49, reverb 200 and so on, the same values the fields are declared with.
    m_ReverbPreset = 1;
    InitFromPreset();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    // The inner distance is clamped first because it is the lower bound for the outer one.
    // Example: 20 and 15 become 20 and 20, as long as kMostAudioDistance is not below 20.
    m_MinDistance = AudioClamp(m_MinDistance, 0.0f, kMostAudioDistance);
    m_MaxDistance = AudioClamp(m_MaxDistance, m_MinDistance, kMostAudioDistance);
    m_Room = ClampInt(m_Room, -10000, 0);
    m_RoomHF = ClampInt(m_RoomHF, -10000, 0);
    m_RoomLF = ClampInt(m_RoomLF, -10000, 0);
    m_DecayTime = AudioClamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = AudioClamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = ClampInt(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = AudioClamp(m_ReflectionsDelay, 0.0f, 0.3f);
    m_Reverb = ClampInt(m_Reverb, -10000, 2000);
    m_ReverbDelay = AudioClamp(m_ReverbDelay, 0.0f, 0.1f);
    // The two reference ranges meet at 1000, so the LF reference can never end up above the HF
    // one.
    m_HFReference = AudioClamp(m_HFReference, 1000.0f, 20000.0f);
    m_LFReference = AudioClamp(m_LFReference, 20.0f, 1000.0f);
    m_RoomRolloffFactor = AudioClamp(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = AudioClamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = AudioClamp(m_Density, 0.0f, 100.0f);
}
