#pragma once
// The local game service on a store of its own in a fresh /tmp folder, installed as the game
// center's service (player "Corva Player", "G:1", no achievement descriptions); removed with it.
// Each turn of the loop first waits for the store to have done what was asked, so that an answer
// comes on the turn after its call, as the tests count turns; a connection of the test's own seeds
// and reads the store.

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "Classes/EnginePlatform/GameCenter.h"
#include "Platform/AppHost/RunLoop.h"
#include "Platform/GameService/GameCenterLocalStore.h"
#include "Platform/GameService/LocalGameService.h"

class ScratchLocalGameService
{
public:
    // Answers on the loop's turns; the loop outlives this.
    explicit ScratchLocalGameService(RunLoop& loop)
    {
        char pattern[] = "/tmp/corva-game-store-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        m_Folder = made ? made : "/tmp";
        m_Service = std::make_shared<LocalGameService>(
            LocalGameServiceSettings{m_Folder + "/GameCenter.sqlite", "Corva Player", "G:1", m_Folder + "/none.json"},
            loop);
        EXPECT_TRUE(m_Service->IsLoaded()) << m_Service->GetOpenError();
        loop.AddPumpHook([service = std::weak_ptr<LocalGameService>(m_Service)] {
            if (auto live = service.lock())
                live->WaitForStore();
        });
        SetGameService(m_Service.get());
        ResetGameCenterSupport();
    }
    ~ScratchLocalGameService()
    {
        SetGameService(nullptr);
        ResetGameCenterSupport();
        m_Store.reset();
        m_Service.reset();
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            unlink((m_Folder + "/GameCenter.sqlite" + suffix).c_str());
        rmdir(m_Folder.c_str());
    }
    ScratchLocalGameService(const ScratchLocalGameService&) = delete;
    ScratchLocalGameService& operator=(const ScratchLocalGameService&) = delete;

    // The test's own connection to the service's store.
    GameCenterLocalStore* GetStore()
    {
        if (!m_Store)
        {
            std::string error;
            m_Store = GameCenterLocalStore::Open(m_Folder + "/GameCenter.sqlite", error);
            EXPECT_NE(m_Store, nullptr) << error;
        }
        return m_Store.get();
    }

private:
    std::string m_Folder;
    std::shared_ptr<LocalGameService> m_Service;
    std::unique_ptr<GameCenterLocalStore> m_Store;
};
