#pragma once
// The game network as the game-center bridge sees it: the local player and its authentication.
// The local backend answers from the local store and the configured player; tests install a fake
// that answers as scripted, from any thread.

#include <functional>
#include <string>

class GameService
{
public:
    virtual ~GameService() = default;
    // The service can be used at all (its store opened).
    virtual bool IsLoaded() = 0;
    // The completion may run on another thread or on a later run-loop turn.
    virtual void AuthenticateLocalPlayer(std::function<void(bool authenticated)> completion) = 0;
    virtual bool IsLocalPlayerAuthenticated() = 0;
    virtual bool IsLocalPlayerUnderage() = 0;
    // Empty when there is none.
    virtual std::string LocalPlayerAlias() = 0;
    virtual std::string LocalPlayerID() = 0;
};

// Not owned; null when no service was installed (the bridge is then unavailable).
void SetGameService(GameService* service);
GameService* GetGameService();
