#pragma once
// The filter units on a game object, as sources and the listener hang them into their groups: in
// component order, each built-in filter's unit (made when missing) and each script component's
// script-filter unit.

#include <vector>

#include "Platform/Audio/AudioKit.h"

namespace Corva
{
class GameObject;
}

// createScriptFilters: make a script component's filter unit when it has none yet (otherwise only
// an existing one counts).
void CollectFilterDSPs(Corva::GameObject& gameObject, bool createScriptFilters, std::vector<AudioKit::DSP>& dsps);
// Switches each built-in filter's unit on the game object (made when missing) on or off.
void SetBuiltinFilterDSPsActive(Corva::GameObject& gameObject, bool active, int contextInstanceID);
// Frees the units of the built-in filters on the game object (the kit is closing).
void ReleaseFilterDSPs(Corva::GameObject& gameObject);
// Frees the units of the script filters on the game object.
void ReleaseScriptFilterDSPs(Corva::GameObject& gameObject);
