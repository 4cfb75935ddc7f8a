#pragma once
// What the audio doubles were called with, for the tests' native calls to read and reset, and the
// clip length their AudioClip.length double answers.

#include <string>

// One line per call since the last clear, each "Class::Method args" and a newline.
const std::string& AudioDoubleCalls();
void ClearAudioDoubleCalls();
void SetAudioDoubleClipLength(float seconds);
// Registers the AudioSource stand-in class (see AudioDoubles.cpp); before the runtime starts.
void AddAudioSourceStandInClass();
