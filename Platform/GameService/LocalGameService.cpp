#include "Platform/GameService/LocalGameService.h"

#include "Platform/AppHost/RunLoop.h"
#include "Platform/GameService/GameCenterLocalStore.h"

LocalGameService::LocalGameService(const LocalGameServiceSettings& settings, RunLoop& mainLoop)
    : m_Settings(settings), m_MainLoop(mainLoop), m_Store(GameCenterLocalStore::Open(settings.storePath, m_OpenError))
{
}

LocalGameService::~LocalGameService() = default;

void LocalGameService::AuthenticateLocalPlayer(std::function<void(bool authenticated)> completion)
{
    const bool authenticated = m_Store != nullptr && !m_Settings.playerID.empty();
    m_MainLoop.PerformAfterDelay([this, authenticated, completion = std::move(completion)] {
        m_Authenticated = authenticated;
        completion(authenticated);
    });
}
