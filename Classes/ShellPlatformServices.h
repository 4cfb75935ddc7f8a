#pragma once
// What the shell's services reach in the running application, made once it has launched because
// they run on its main run loop: the on-screen keyboard's host over the game view, the ad and movie
// environments over the status bar, the root view controller and the application's notification
// centre, and the local game service in the Library folder with the configuration record's player.
// The platform's own layers stay underneath: no ad network, no movie support on this system.

#include <memory>
#include <string>

#include "Classes/EnginePlatform/ConfigurationRecord.h"

class Application;
class LocalGameService;
class ShellKeyboardHost;

struct ShellPlatformServiceSettings
{
    std::string bundleFolder;
    // Empty: no game service (nothing may be stored).
    std::string libraryFolder;
    GameServiceRecord gameService;
};

// The local game service's store in the Library folder.
constexpr const char* kGameServiceStoreFileName = "GameService.sqlite";

class ShellPlatformServices
{
public:
    // Installs everything; the destructor takes it back out.
    ShellPlatformServices(Application& application, const ShellPlatformServiceSettings& settings);
    ~ShellPlatformServices();
    ShellPlatformServices(const ShellPlatformServices&) = delete;
    ShellPlatformServices& operator=(const ShellPlatformServices&) = delete;

    ShellKeyboardHost& GetKeyboardHost() { return *m_KeyboardHost; }
    // Null without a Library folder.
    LocalGameService* GetGameService() { return m_GameService.get(); }

private:
    std::unique_ptr<ShellKeyboardHost> m_KeyboardHost;
    std::unique_ptr<LocalGameService> m_GameService;
};

// Makes the services when the application has finished launching; they last until the process ends.
void InstallShellPlatformServicesAtLaunch(const ShellPlatformServiceSettings& settings);
