#include "Runtime/Audio/AudioKitLog.h"

#include "Platform/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Logging/EngineLog.h"

bool LogAudioKitFailure(int result, int contextInstanceID)
{
    if (result == AudioKit::RESULT_OK)
        return true;
    ErrorStringObject(FMODErrorString(result), contextInstanceID);
    return false;
}

void LogAudioWarning(const std::string& message, int contextInstanceID)
{
    LogEngineMessage(message, 0, "", 0, kLogModeWarning, contextInstanceID, 0);
}
