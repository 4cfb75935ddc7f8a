#pragma once
// The reverb filter: one kit SFX reverb unit on the game object's audio path. With a preset of 26
// or less its room values are overwritten from that preset before they are sent; its dry level,
// room rolloff and reflections delay stay its own.

#include "Runtime/Audio/AudioFilter.h"

class AudioReverbFilter final : public AudioFilter
{
    CORVA_KIT_FILTER_CLASS(AudioReverbFilter, 164)

    // The fields, in declaration order.
    float m_DryLevel = 0.0f;
    float m_Room = 0.0f;
    float m_RoomHF = 0.0f;
    float m_RoomRolloff = 10.0f;
    float m_DecayTime = 1.0f;
    float m_DecayHFRatio = 0.5f;
    float m_ReflectionsLevel = -10000.0f;
    float m_ReflectionsDelay = 0.0f;
    float m_ReverbLevel = 0.0f;
    float m_ReverbDelay = 0.04f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_HFReference = 5000.0f;
    float m_RoomLF = 0.0f;
    float m_LFReference = 250.0f;
    int m_ReverbPreset = 27;
};
