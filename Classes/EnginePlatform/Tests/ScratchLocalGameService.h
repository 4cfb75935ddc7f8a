#pragma once
// The local game service on a store of its own in a fresh /tmp folder, installed as the game
// center's service (player "Corva Player", "G:1", no achievement descriptions); removed with it.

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
    // Answers on the loop's turns.
    explicit ScratchLocalGameService(RunLoop& loop)
    {
        char pattern[] = "/tmp/corva-game-store-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        m_Folder = made ? made : "/tmp";
        m_Service = std::make_unique<LocalGameService>(
            LocalGameServiceSettings{m_Folder + "/GameCenter.sqlite", "Corva Player", "G:1", m_Folder + "/none.json"},
            loop);
        EXPECT_TRUE(m_Service->IsLoaded()) << m_Service->GetOpenError();
        SetGameService(m_Service.get());
        ResetGameCenterSupport();
    }
    ~ScratchLocalGameService()
    {
        SetGameService(nullptr);
        ResetGameCenterSupport();
        m_Service.reset();
        unlink((m_Folder + "/GameCenter.sqlite").c_str());
        rmdir(m_Folder.c_str());
    }
    ScratchLocalGameService(const ScratchLocalGameService&) = delete;
    ScratchLocalGameService& operator=(const ScratchLocalGameService&) = delete;

    GameCenterLocalStore* GetStore() { return m_Service->GetStore(); }

private:
    std::string m_Folder;
    std::unique_ptr<LocalGameService> m_Service;
};
