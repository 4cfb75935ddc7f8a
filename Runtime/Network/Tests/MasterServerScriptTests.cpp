// The client's events reach a C# behaviour (compiled with mcs against the engine assembly) on an
// active game object, through the engine's broadcast and the script method cache: registration
// accepted (3), host list received (4) and a refused connection (15), against the loopback server.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Platform/Network/LoopbackMasterServer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/Tests/MasterServerTestSupport.h"

namespace
{
using namespace NetworkTesting;
// Used as the loaded assembly's name and again as the name ListenerClass looks the class up under,
// so the two must stay the same.
const char* const kScriptsAssembly = "MasterServerScripts.dll";

class MasterServerScriptEnvironment : public ::testing::Environment
{
public:
    // A failed ASSERT returns from SetUp at once, so the script world is set up only after the
    // Mono host has started.
    void SetUp() override
    {
        RegisterMasterServerInterfaceClass();
        MonoTesting::HostOptions options;
        options.assemblyNames.push_back(kScriptsAssembly);
        options.extraAssemblies.push_back({CORVA_MASTER_SERVER_SCRIPTS_DLL, kScriptsAssembly});
        ASSERT_TRUE(MonoTesting::StartHost(options));
        ScriptWorld::Ensure();
    }
};

// The initialiser runs before main, which puts the environment in place before any test starts.
// GoogleTest owns the object from then on, so it must not be deleted here.
const ::testing::Environment* const g_Environment =
    ::testing::AddGlobalTestEnvironment(new MasterServerScriptEnvironment);

MonoClass* ListenerClass()
{
    return MonoTesting::Manager()->FindClassInAssembly(kScriptsAssembly, "", "MasterServerListener");
}

// runUntil appends each result to one string that is compared exactly at the end, so Take must
// hand over each event only once.
std::string TakeTrace()
{
    return ScriptingStringToStd((MonoString*)MonoTesting::CallStatic(ListenerClass(), "Take", nullptr));
}

TEST(MasterServerScripts, ABehaviourHearsTheRegistrationTheListAndARefusal)
{
    InstallFakeSources();
    FakeInterfaces() = {Interface("eth0", "10.0.0.5")};
    Corva::GameObject& gameObject = ScriptWorld::MakeGameObject("Lobby");
    ASSERT_NE(ListenerClass(), nullptr);
    MonoScript* script = CreateMonoScriptForClass(ListenerClass());
    ASSERT_NE(script, nullptr);
    auto* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.AddComponentRaw(*behaviour);
    behaviour->SetScript(script->GetInstanceID(), nullptr);
    behaviour->OnAfterLoad(0);
    // The result is dropped so that nothing recorded while the behaviour was being set up reaches
    // the comparison at the end.
    TakeTrace();

    LoopbackMasterServer server;
    // The servers' peers, the game peer and the client's query peer share one fake clock, so a
    // single step of PeerNow() moves them all together.
    server.GetPeer().SetClock(PeerClock());
    ASSERT_TRUE(server.Start());
    TestNetworkManager network;
    ASSERT_TRUE(network.Start());
    SetNetworkManager(&network);
    auto* client = static_cast<MasterServerInterface*>(
        Object::Produce(MasterServerInterface::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    client->GetQueryPeer().SetClock(PeerClock());
    client->SetMasterServerAddress(server.GetAddress());

    std::string trace;
    // Searches the whole accumulated trace, not just the newest piece. It gives up after 400
    // rounds or 5 real seconds, whichever comes first; 400 rounds are 8000 ms of fake time.
    auto runUntil = [&](const std::string& wanted, LoopbackMasterServer* other = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int round = 0; round < 400 && std::chrono::steady_clock::now() < deadline; ++round)
        {
            server.Pump();
            if (other)
                other->Pump();
            network.Pump(*client);
            client->NetworkUpdate();
            trace += TakeTrace();
            if (trace.find(wanted) != std::string::npos)
                return true;
            // Timeouts follow the fake clock, while the packets travel over real sockets; the
            // short real sleep gives them time to arrive between rounds.
            PeerNow() += 20;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    };
    client->RegisterHost("Arcade", "Corva Night", "");
    ASSERT_TRUE(runUntil("OnMasterServerEvent:3;")) << trace;
    client->QueryHostList("Arcade");
    ASSERT_TRUE(runUntil("OnMasterServerEvent:4;")) << trace;
    EXPECT_EQ(client->GetHostList().size(), 1u);

    LoopbackMasterServer refusing;
    refusing.GetPeer().SetClock(PeerClock());
    ASSERT_TRUE(refusing.Start());
    refusing.refuseConnections = true;
    // Closing the query peer makes the next query open a new connection, which then goes to the
    // refusing server.
    client->GetQueryPeer().Shutdown(0);
    client->SetMasterServerAddress(refusing.GetAddress());
    client->QueryHostList("Arcade");
    ASSERT_TRUE(runUntil("OnFailedToConnectToMasterServer:15;", &refusing)) << trace;
    // Checks order and count as well: a repeated or extra event would pass the searches above but
    // fail here.
    EXPECT_EQ(trace, "OnMasterServerEvent:3;OnMasterServerEvent:4;OnFailedToConnectToMasterServer:15;");

    DestroySingleObject(client);
    // The manager is a local object, so the global pointer is cleared before it goes out of scope,
    // and after the client is gone.
    SetNetworkManager(nullptr);
}
} // namespace
