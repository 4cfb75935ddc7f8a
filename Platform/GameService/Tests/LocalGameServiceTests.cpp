// The device's own game service: authenticated on a later turn once its store opened, never
// underage; unavailable, with the file named, when the store cannot be opened.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "Platform/AppHost/RunLoop.h"
#include "Platform/GameService/LocalGameService.h"

TEST(LocalGameServiceTest, TheConfiguredPlayerIsAuthenticatedOnALaterTurn)
{
    char pattern[] = "/tmp/corva-local-service-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    RunLoop loop;
    {
        LocalGameService service({folder + "/GameCenter.sqlite", "Corva Player", "G:1"}, loop);
        ASSERT_TRUE(service.IsLoaded()) << service.GetOpenError();
        int answers = 0;
        bool answer = false;
        service.AuthenticateLocalPlayer([&](bool authenticated) {
            ++answers;
            answer = authenticated;
        });
        EXPECT_EQ(answers, 0);
        EXPECT_FALSE(service.IsLocalPlayerAuthenticated());
        loop.RunTurn(1.0);
        EXPECT_EQ(answers, 1);
        EXPECT_TRUE(answer);
        EXPECT_TRUE(service.IsLocalPlayerAuthenticated());
        EXPECT_FALSE(service.IsLocalPlayerUnderage());
        EXPECT_EQ(service.LocalPlayerAlias(), "Corva Player");
        EXPECT_EQ(service.LocalPlayerID(), "G:1");
    }
    {
        std::ofstream(folder + "/broken.sqlite") << std::string(4096, 'x');
        LocalGameService broken({folder + "/broken.sqlite", "Corva Player", "G:1"}, loop);
        EXPECT_FALSE(broken.IsLoaded());
        EXPECT_EQ(broken.GetOpenError().rfind(folder + "/broken.sqlite: ", 0), 0u) << broken.GetOpenError();
        bool answer = true;
        broken.AuthenticateLocalPlayer([&](bool authenticated) { answer = authenticated; });
        loop.RunTurn(2.0);
        EXPECT_FALSE(answer);
    }
    unlink((folder + "/GameCenter.sqlite").c_str());
    unlink((folder + "/broken.sqlite").c_str());
    rmdir(folder.c_str());
}
