#pragma once
#include <string>
// FMOD-kit failures in the wiring of groups and units are logged as errors with the kit's text
// for the result, and the caller goes on.

// True for result 0; otherwise logs the result's text as an error (with the context object's
// instance ID) and returns false.
bool LogAudioKitFailure(int result, int contextInstanceID = 0);

// A warning with the context object's instance ID.
void LogAudioWarning(const std::string& message, int contextInstanceID);
