#pragma once
// The multiplayer binding's native side. This platform has no network service for real-time
// matches: every search and activity query fails with kNoMultiplayer, sent as the named message to
// the "GameCenterMultiplayerManager" object through the shell's message queue.
//
// Peer messages name the receiver on the other devices (an object and method, or a class and a
// static method taking bytes). A network service added here must never call what a peer names as
// such: it delivers only (object, method) pairs the application has registered for peer messages
// and drops every other message with a log line, since any device of a match could otherwise reach
// any receiver of the application.

constexpr const char* kGameCenterMultiplayerManagerObject = "GameCenterMultiplayerManager";
constexpr const char* kNoMultiplayer = "Multiplayer is not available";
