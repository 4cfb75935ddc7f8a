/*
 * Formats a printf-style message and hands it to the engine log when the current debug level
 * reaches the writer's threshold. The level is fetched again on every call, so a change in the
 * network manager takes effect with the next message. One macro generates the three writers, which
 * differ only in threshold and log mode.
 */
#include "Runtime/Network/MasterServerLog.h"

#include <cstdarg>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/NetworkManager.h"

int GetNetworkDebugLevel()
{
    NetworkManager* network = GetNetworkManager();
    return network ? network->GetDebugLevel() : 0;
}

// The level test comes before va_start, so a suppressed message costs no formatting: at level 1,
// NetworkInfo passes (1 < 1 is false) and NetworkLog returns (1 < 2).
#define CORVA_NETWORK_WRITER(Name, level, mode)                                                                        \
    void Name(const char* format, ...)                                                                                  \
    {                                                                                                                   \
        if (GetNetworkDebugLevel() < (level))                                                                           \
            return;                                                                                                     \
        va_list args;                                                                                                   \
        va_start(args, format);                                                                                         \
        const std::string text = FormatStringV(format, args);                                                           \
        va_end(args);                                                                                                   \
        LogEngineMessage(text, 0, "", __LINE__, (mode), 0, 0);                                                          \
    }

CORVA_NETWORK_WRITER(NetworkInfo, 1, kLogModeLog)
CORVA_NETWORK_WRITER(NetworkError, 0, kLogModeError)
CORVA_NETWORK_WRITER(NetworkLog, 2, kLogModeLog)
