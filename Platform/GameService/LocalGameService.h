#pragma once
// The game service kept on this device: the local store in the Library folder and the player the
// configuration names. The player is authenticated once the store has opened, never underage; the
// authentication's completion comes on a later turn of the main run loop.

#include <memory>
#include <string>

#include "Platform/GameService/GameService.h"

class GameCenterLocalStore;
class RunLoop;

struct LocalGameServiceSettings
{
    std::string storePath;
    std::string playerAlias;
    std::string playerID;
};

class LocalGameService final : public GameService
{
public:
    // The store is opened at once; a store that cannot be opened leaves the service unloaded, with
    // the reason (naming the file) in GetOpenError.
    LocalGameService(const LocalGameServiceSettings& settings, RunLoop& mainLoop);
    ~LocalGameService() override;

    bool IsLoaded() override { return m_Store != nullptr; }
    void AuthenticateLocalPlayer(std::function<void(bool authenticated)> completion) override;
    bool IsLocalPlayerAuthenticated() override { return m_Authenticated; }
    bool IsLocalPlayerUnderage() override { return false; }
    std::string LocalPlayerAlias() override { return m_Settings.playerAlias; }
    std::string LocalPlayerID() override { return m_Settings.playerID; }

    GameCenterLocalStore* GetStore() { return m_Store.get(); }
    const std::string& GetOpenError() const { return m_OpenError; }

private:
    LocalGameServiceSettings m_Settings;
    RunLoop& m_MainLoop;
    // Before the store: the store's opening writes it.
    std::string m_OpenError;
    std::unique_ptr<GameCenterLocalStore> m_Store;
    bool m_Authenticated = false;
};
