#pragma once
// The common base of the audio components that play or hear sound (sources and the listener):
// the audio filters require one of these on their game object. It adds nothing to Behaviour.

#include "Runtime/Core/GameObjects/Behaviour.h"

class AudioBehaviour : public Behaviour
{
    CORVA_OBJECT_CLASS(AudioBehaviour, Behaviour, 180)

public:
    AudioBehaviour(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}
};
