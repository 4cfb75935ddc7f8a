/*
 * Registers AudioBehaviour as an engine class; its behaviour is inherited from Behaviour.
 */
#include "Runtime/Audio/AudioBehaviour.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioBehaviour, true)
