#pragma once
// One clip posed onto a game object's hierarchy at one time, outside any playback: through the
// object's Animator when it has one and the clip plays there, else by writing the clip's transform
// and float curves directly at the time wrapped by the wrap mode.

namespace Corva
{
class GameObject;
}
class AnimationClip;

void SampleAnimationClip(Corva::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
