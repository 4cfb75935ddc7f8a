// The multiplayer binding's natives. No network service for real-time matches exists on this
// platform: searches and activity queries answer their failure message with kNoMultiplayer through
// the shell's message queue, as a service would answer on a later turn; the send operations answer
// the same text as their error; there is never a match, so no player is connected, disconnecting
// sends nothing, and the voice operations change nothing. No peer message is ever delivered here
// (see GameCenterMultiplayerBridge.h for the rule a network service must follow).
#include <cstdint>
#include <string>

#include "Assets/Editor/NativeBridges/GameCenterMultiplayerBridge.h"
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"
#include "Assets/Editor/NativeBridges/NativeBridgeStrings.h"
#include "Classes/EnginePlatform/SendMessageQueue.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
using NativeBridgeStrings::CopyForManaged;
using NativeBridgeStrings::Text;

void Unavailable(const char* failureMessage)
{
    CorvaSendMessage(kGameCenterMultiplayerManagerObject, failureMessage, kNoMultiplayer);
}

// The message is dropped; the log names where it was meant to go.
char* NotSent(const std::string& peers, const char* gameObject, const char* methodName, const std::string& what)
{
    WarningString("Game center multiplayer: " + what + " for " + Text(gameObject) + "." + Text(methodName) + " to " +
                  peers + " was not sent: " + kNoMultiplayer);
    return CopyForManaged(kNoMultiplayer);
}
} // namespace

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers(int, int)
{
    Unavailable("matchmakerFailed");
}

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerShowMatchmakerWithFilters(int, int, uint32_t, uint32_t)
{
    Unavailable("matchmakerFailed");
}

// No friends to ask without a network service; no screen is shown and nothing is sent.
NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerShowFriendRequestController()
{
    std::string message = "Game center multiplayer: no friend request screen: ";
    message += kNoMultiplayer;
    WarningString(message);
}

NATIVE_BRIDGE_ENTRY char* _gameCenterMultiplayerSendMessageToAllPeers(const char* gameObject, const char* methodName,
                                                                      const char*, int)
{
    return NotSent("every peer", gameObject, methodName, "a message");
}

NATIVE_BRIDGE_ENTRY char* _gameCenterMultiplayerSendMessageToPeers(const char* playerIds, const char* gameObject,
                                                                   const char* methodName, const char*, int)
{
    return NotSent("\"" + Text(playerIds) + "\"", gameObject, methodName, "a message");
}

NATIVE_BRIDGE_ENTRY char* _gameCenterMultiplayerSendRawMessageToAllPeers(const char* gameObject, const char* methodName,
                                                                         const uint8_t*, int length, int)
{
    return NotSent("every peer", gameObject, methodName, std::to_string(length < 0 ? 0 : length) + " bytes");
}

NATIVE_BRIDGE_ENTRY char* _gameCenterMultiplayerSendRawMessageToPeers(const char* playerIds, const char* gameObject,
                                                                      const char* methodName, const uint8_t*,
                                                                      int length, int)
{
    return NotSent("\"" + Text(playerIds) + "\"", gameObject, methodName,
                   std::to_string(length < 0 ? 0 : length) + " bytes");
}

// No match: the empty text.
NATIVE_BRIDGE_ENTRY char* _gameCenterGetAllConnectedPlayerIds()
{
    return CopyForManaged(std::string());
}

// No match, so no player disconnects.
NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerDisconnectFromMatch()
{
}

NATIVE_BRIDGE_ENTRY int _gameCenterMultiplayerIsVOIPAllowed()
{
    return 0;
}

// Voice chat needs a match: these change nothing.
NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerEnableVoiceChat(int)
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerCloseAllOpenVoiceChats()
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerAddAndStartVoiceChatChannel(const char*)
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerStartVoiceChat(const char*, int)
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerEnableMicrophone(const char*, int)
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerSetVolume(const char*, float)
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerSetMute(const char*, const char*, int)
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerReceiveUpdates(const char*, int)
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers(int, int)
{
    Unavailable("findMatchProgramaticallyFailed");
}

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(int, int, uint32_t, uint32_t)
{
    Unavailable("findMatchProgramaticallyFailed");
}

// No search is running.
NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerCancelProgrammaticMatchRequest()
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterMultiplayerFindAllActivity()
{
    Unavailable("findAllActivityFailed");
}
