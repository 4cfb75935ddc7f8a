#pragma once
// A reverb zone: a sphere in the scene with an inner and outer radius in which the kit's zone
// reverb runs with one of the 27 presets or the zone's own values. The manager keeps the enabled
// zones in its list and moves their reverbs with them every frame; disabling deactivates the
// reverb but keeps it, closing the kit releases it and reloading makes it again.

#include "Platform/Audio/AudioKit.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/GameObjects/Behaviour.h"

class AudioReverbZone final : public Behaviour
{
    CORVA_SERIALIZED_OBJECT_CLASS(AudioReverbZone, Behaviour, 167)

    void AddToManager() override;
    void RemoveFromManager() override;
    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    void CheckConsistency() override;
    // The manager's per-frame step: the reverb follows the transform.
    void Update() override;

    // Makes the reverb when missing, activates it and applies the zone to it.
    void AddReverb();
    void Apply();
    void ReleaseReverb();
    // Copies the preset's values (or, for a user preset, the zone's own) back into the fields.
    void InitFromPreset();
    // The record the reverb gets: the preset's, or the user record from the fields.
    AudioKit::ReverbProperties GetReverbProperties() const;

    AudioKit::Reverb GetReverb() const { return m_FMODReverb; }
    ListNode<AudioReverbZone>& GetNode() { return m_Node; }
    static void InitializeClass();

    // The fields, in declaration order.
    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    int m_ReverbPreset = 1;
    int m_Room = -1000;
    int m_RoomHF = -100;
    int m_RoomLF = 0;
    float m_DecayTime = 1.49f;
    float m_DecayHFRatio = 0.83f;
    int m_Reflections = -2602;
    float m_ReflectionsDelay = 0.007f;
    int m_Reverb = 200;
    float m_ReverbDelay = 0.011f;
    float m_HFReference = 5000.0f;
    float m_LFReference = 250.0f;
    float m_RoomRolloffFactor = 0.0f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;

private:
    void Set3DAttributes();

    ListNode<AudioReverbZone> m_Node;
    AudioKit::Reverb m_FMODReverb;
};
