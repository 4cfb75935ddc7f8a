// master-server-probe ADDRESS:PORT register GAMETYPE NAME [COMMENT] | list GAMETYPE
//                     [--seconds S] [--debug LEVEL]
// Starts the engine headless as the player's launch does without graphics (runtime, then engine:
// every class, the script messages, the global manager slots), makes the master-server client of
// slot 14 as the manager loading does when main data holds none, and one active game object that
// listens to the client's events; with the network-manager double as its game peer it then
// registers a host or lists a game type against the master server at the dotted address, calling
// NetworkUpdate once a frame as the player loop does, and prints every event and the list.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/TestSupport/NetworkManagerDouble.h"
#include "Runtime/Player/Engine/EngineInitialization.h"

namespace
{
// Prints the client's script messages as they reach an active game object.
class ProbeListener : public Corva::Component
{
    CORVA_OBJECT_CLASS(ProbeListener, Corva::Component, 16)
public:
    ProbeListener(int label, ObjectCreationMode mode) : Component(label, mode) {}
};
CORVA_IMPLEMENT_OBJECT_CLASS(ProbeListener, false)

std::vector<std::string> g_Events;

// Records the line before printing it, since Has and Failed search g_Events to end the main loop
// and pick the exit status. The text is the message, one space and the number, as in
// "OnMasterServerEvent 4"; changing that format breaks those searches. The flush shows events as
// they happen even when the output goes to a pipe.
void Print(const char* message, MessageData& data)
{
    const std::string line = std::string(message) + " " + std::to_string((int)data.value);
    g_Events.push_back(line);
    std::printf("event %s\n", line.c_str());
    std::fflush(stdout);
}
void OnEvent(Object*, int, MessageData& data)
{
    Print("OnMasterServerEvent", data);
}
void OnFailed(Object*, int, MessageData& data)
{
    Print("OnFailedToConnectToMasterServer", data);
}
void OnDisconnected(Object*, int, MessageData& data)
{
    Print("OnDisconnectedFromMasterServer", data);
}

int Usage()
{
    std::fprintf(stderr, "usage: master-server-probe ADDRESS:PORT register GAMETYPE NAME [COMMENT] [--seconds S] [--debug L]\n"
                         "       master-server-probe ADDRESS:PORT list GAMETYPE [--seconds S] [--debug L]\n"
                         "  ADDRESS is a dotted IPv4 address (no names are resolved). A registration stays for S\n"
                         "  seconds (10); a listing waits at most S seconds for the reply.\n");
    return 2;
}

// Brings the engine up in a fixed order: listener class, runtime, engine, message callbacks,
// manager in its slot, listening game object. Returns null when a start step fails or the slot
// yields another class. The pointer returned is the same object that the global slot holds, so the
// main loop can reach it either way.
MasterServerInterface* StartEngine()
{
    // The listener's class joins the registry before the engine builds it.
    Object::RegisterClassCallbacks(ProbeListener::ClassID, &ProbeListener::RegisterClass, nullptr, nullptr, nullptr);
    const char* arguments[] = {"master-server-probe"};
    // The || chain runs InitializeEngine only after the runtime reported 1.
    if (EngineInitRuntime(1, arguments) != 1 || !InitializeEngine())
        return nullptr;
    // The callbacks are tied to the class identifier, not to an instance, so they can be
    // registered here, ahead of the handler's Initialize and before the listener object exists.
    RegisterMessageCallback(ProbeListener::ClassID, kOnMasterServerEvent, &OnEvent, kParamInt);
    RegisterMessageCallback(ProbeListener::ClassID, kOnFailedToConnectToMasterServer, &OnFailed, kParamInt);
    RegisterMessageCallback(ProbeListener::ClassID, kOnDisconnectedFromMasterServer, &OnDisconnected, kParamInt);
    GetMessageHandler()->Initialize();
    // The class to build comes from the slot table instead of being named here. The check of its
    // identifier is what makes the static_cast in the return statement valid.
    GameManager* manager = CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[kMasterServerInterfaceSlot]);
    if (!manager || manager->GetClassID() != MasterServerInterface::ClassID)
        return nullptr;
    SetGlobalManager(kMasterServerInterfaceSlot, manager);

    auto* listener = static_cast<Corva::GameObject*>(
        Object::Produce(Corva::GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    listener->ResetToDefaults();
    listener->SetName("MasterServerProbe");
    auto* transform = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform->ResetToDefaults();
    listener->AddComponentInternal(*transform);
    listener->AddComponentInternal(
        *static_cast<ProbeListener*>(Object::Produce(ProbeListener::ClassID, 0, kMemBaseObject, kCreateAndRegister)));
    // Both components are attached before the object is activated, so it goes active complete,
    // with its transform and its listener.
    listener->OnAfterLoad(0);
    listener->Activate();
    return static_cast<MasterServerInterface*>(manager);
}

// Compares the whole recorded line, number included: "OnMasterServerEvent 4" is not found in
// "OnMasterServerEvent 40".
bool Has(const std::string& event)
{
    for (const std::string& e : g_Events)
        if (e == event)
            return true;
    return false;
}

// rfind with position 0 can match at the start of the line only, which makes it a prefix test. The
// number after the message is ignored, so a failure with whatever code ends the wait.
bool Failed()
{
    for (const std::string& e : g_Events)
        if (e.rfind("OnFailedToConnectToMasterServer", 0) == 0 || e.rfind("OnDisconnectedFromMasterServer", 0) == 0)
            return true;
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words;
    long seconds = 10;
    long debug = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        // Options may stand between the other words, because those are collected in order and
        // counted afterwards.
        if ((word == "--seconds" || word == "--debug") && i + 1 < argc)
        {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            // Text left after the number is refused, so "10s" fails on the s. Zero is a valid
            // debug level but not a valid duration; both options end at 3600.
            if (*end || value < (word == "--debug" ? 0 : 1) || value > 3600)
                return Usage();
            (word == "--debug" ? debug : seconds) = value;
        }
        else
            words.push_back(word);
    }
    // The counts include the address and the verb: a registration has four words, or five with a
    // comment, and a listing has three.
    const bool registering = words.size() >= 4 && words.size() <= 5 && words[1] == "register";
    const bool listing = words.size() == 3 && words[1] == "list";
    if (!registering && !listing)
        return Usage();
    const size_t colon = words[0].rfind(':');
    SystemAddress master;
    const long port = colon == std::string::npos ? 0 : std::strtol(words[0].c_str() + colon + 1, nullptr, 10);
    // The colon test comes first, so the address part is cut out only when there is a colon to cut
    // at. The port must lie in 1 to 65535, which keeps the later cast to uint16_t from losing
    // bits.
    if (colon == std::string::npos || !master.SetBinaryAddress(words[0].substr(0, colon).c_str()) || port <= 0 ||
        port > 65535)
    {
        std::fprintf(stderr, "master-server-probe: \"%s\" is not a dotted IPv4 address with a port\n", words[0].c_str());
        return 2;
    }
    master.port = (uint16_t)port;

    // The engine starts only after the whole command line has been accepted, so a usage mistake
    // returns 2 without that work. Failures from here on return 1.
    MasterServerInterface* client = StartEngine();
    if (!client)
    {
        std::fprintf(stderr, "master-server-probe: the engine did not start\n");
        return 1;
    }
    // The double lives on this stack frame while the engine holds a pointer to it, which is why
    // the pointer is cleared before main returns.
    NetworkManagerDouble network;
    network.debugLevel = (int)debug;
    // A registration needs a running game peer, whose port is printed below. A listing leaves the
    // peer unstarted.
    if (registering && !network.Start())
    {
        std::fprintf(stderr, "master-server-probe: cannot start the game peer on 127.0.0.1\n");
        return 1;
    }
    SetNetworkManager(&network);
    client->SetMasterServerAddress(master);
    if (registering)
    {
        std::printf("master-server-probe: registering \"%s\" for \"%s\" at %s (game port %d)\n", words[3].c_str(),
                    words[2].c_str(), master.ToString().c_str(), network.GetServerPort());
        client->RegisterHost(words[2], words[3], words.size() == 5 ? words[4] : "");
    }
    else
    {
        std::printf("master-server-probe: listing \"%s\" at %s\n", words[2].c_str(), master.ToString().c_str());
        client->QueryHostList(words[2]);
    }
    std::fflush(stdout);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // A listing ends as soon as event 4 is recorded. A registration has no such early end: event 3
    // does not stop the loop, so the host stays registered, and updated, for the full time. A
    // failure or disconnection ends both. With the default of 10 seconds and a 16 ms sleep that is
    // at most about 625 passes.
    while (std::chrono::steady_clock::now() < end && !Failed() && !(listing && Has("OnMasterServerEvent 4")))
    {
        // The game peer is pumped before the client's update in each pass. The manager is looked
        // up in its slot again instead of being kept, as the engine's own loop would reach it.
        network.Pump(*client);
        if (GameManager* manager = GetGlobalManager(kMasterServerInterfaceSlot))
            manager->NetworkUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    int status = 0;
    if (registering)
    {
        // Success is judged by the recorded events, not by how the loop ended, so running out of
        // time is the normal end of a registration.
        if (Has("OnMasterServerEvent 3"))
            std::printf("registered with row identifier %d\n", client->GetRowIdentifier());
        else
        {
            std::printf("not registered\n");
            status = 1;
        }
    }
    else if (Has("OnMasterServerEvent 4"))
    {
        // The list is read before NetworkShutdown, while the client is still up.
        const std::vector<HostData>& hosts = client->GetHostList();
        std::printf("%zu host(s) of \"%s\":\n", hosts.size(), words[2].c_str());
        for (const HostData& host : hosts)
        {
            std::string addresses;
            // The comma goes in front of each address but the first, so two addresses print as
            // "a,b" and none prints nothing.
            for (const std::string& address : host.ipAddresses)
                addresses += (addresses.empty() ? "" : ",") + address;
            std::printf("  \"%s\" players %d/%d port %d addresses %s%s%s comment \"%s\"\n", host.gameName.c_str(),
                        host.connectedPlayers, host.playerLimit, host.port, addresses.c_str(),
                        host.passwordProtected ? " password" : "", host.nat ? " nat" : "", host.comment.c_str());
        }
    }
    else
    {
        std::printf("no host list\n");
        status = 1;
    }
    // The client shuts down while the network manager is still set. Then the global pointer is
    // cleared, before the double it points to is destroyed.
    client->NetworkShutdown();
    SetNetworkManager(nullptr);
    return status;
}
