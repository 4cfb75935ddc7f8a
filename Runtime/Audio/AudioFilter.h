#pragma once
// The common base of the built-in audio filters: a behaviour wrapping one kit DSP unit. The unit
// is made when the filter is first enabled and active (or a source or listener asks for it),
// bypassed while the filter is disabled and released when the kit closes. Each filter supplies
// its unit type and its parameters.

#include "Platform/Audio/AudioKit.h"
#include "Runtime/Core/GameObjects/Behaviour.h"

class AudioFilter : public Behaviour
{
    CORVA_OBJECT_CLASS(AudioFilter, Behaviour, 181)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    // The unit type of a filter without a unit.
    static constexpr int kNoDSPType = 0x10000;

    AudioFilter(int memoryLabel, ObjectCreationMode mode);
    ~AudioFilter() override;

    // The unit, made first when missing.
    AudioKit::DSP GetDSP();
    void CreateDSP();
    void ReleaseDSP();
    int GetDSPType() const { return m_DSPType; }
    AudioKit::DSP GetDSPIfExists() const { return m_DSP; }

    void AddToManager() override;
    void RemoveFromManager() override;
    void OnAfterLoad(int mode) override;
    // Applies the parameters to the unit (nothing without one).
    void Update() override;

protected:
    // The parameters in the order of their unit indices.
    virtual void ApplyParameters(AudioKit::DSP dsp) {}

    int m_DSPType = kNoDSPType;
    AudioKit::DSP m_DSP;
};

// What every kit-unit filter declares: its class record and Transfer, its constructor (which
// names the kit unit type), its defaults and limits, and how its fields reach the kit unit.
#define CORVA_KIT_FILTER_CLASS(Class, classID)                                     \
    CORVA_OBJECT_CLASS(Class, AudioFilter, classID)                               \
    CORVA_DECLARE_OBJECT_SERIALIZE()                                              \
                                                                                  \
protected:                                                                        \
    void ApplyParameters(AudioKit::DSP dsp) override;                             \
                                                                                  \
public:                                                                           \
    Class(int memoryLabel, ObjectCreationMode mode);                              \
    void ResetToDefaults() override;                                              \
    void CheckConsistency() override;
