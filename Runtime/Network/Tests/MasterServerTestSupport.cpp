/*
 * Supplies the fake time, interface list and event log that the master-server tests run on. The
 * shared state lives in function-local statics handed out by reference, so a test changes it in
 * place and the callbacks see the new value on their next call. InstallFakeSources points the
 * client's static hooks at these fakes, while peers take their clock from PeerClock.
 * EnsureEventRecorder routes the three script messages into Events. All of this state lasts for
 * the whole process, so a test that depends on a starting value has to set it.
 */
#include "Runtime/Network/Tests/MasterServerTestSupport.h"

#include <arpa/inet.h>

#include "Platform/Network/MessageIdentifiers.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Network/MasterServerInterface.h"

namespace NetworkTesting
{
int64_t& WallNow()
{
    static int64_t now = 100000;
    return now;
}

uint64_t& PeerNow()
{
    static uint64_t now = 5000;
    return now;
}

// The lambda reads the static on each call, so a later change to PeerNow() reaches peers that
// already hold the clock.
NetPeer::Clock PeerClock()
{
    return [] { return PeerNow(); };
}

std::vector<InterfaceAddress>& FakeInterfaces()
{
    static std::vector<InterfaceAddress> list;
    return list;
}

bool& FakeInterfacesFail()
{
    static bool fail = false;
    return fail;
}

namespace
{
int64_t FakeWallClock()
{
    return WallNow();
}

std::string FailingResolver(const char*)
{
    return std::string();
}

// The list is copied even when failure is switched on, so the caller then gets false together with
// a filled list.
bool ReadFakeInterfaceList(std::vector<InterfaceAddress>& out)
{
    out = FakeInterfaces();
    return !FakeInterfacesFail();
}

// With type 100000 a value of 3 gives "OnMasterServerEvent 3"; another type, say 7, adds "
// (argument type 7)", so an exact comparison also catches a wrong argument type.
void Record(const char* name, MessageData& data)
{
    Events().push_back(std::string(name) + " " + std::to_string((int)data.value) +
                       (data.type == 100000 ? "" : " (argument type " + std::to_string(data.type) + ")"));
}

void OnEvent(Object*, int, MessageData& data)
{
    Record("OnMasterServerEvent", data);
}
void OnFailed(Object*, int, MessageData& data)
{
    Record("OnFailedToConnectToMasterServer", data);
}
void OnDisconnected(Object*, int, MessageData& data)
{
    Record("OnDisconnectedFromMasterServer", data);
}
} // namespace

InterfaceAddress Interface(const char* name, const char* dotted, bool up, bool ipv4)
{
    InterfaceAddress entry;
    entry.name = name;
    entry.up = up;
    entry.ipv4 = ipv4;
    entry.hasAddress = true;
    inet_pton(AF_INET, dotted, &entry.address);
    return entry;
}

void InstallFakeSources()
{
    MasterServerInterface::SetWallClock(&FakeWallClock);
    MasterServerInterface::SetResolver(&FailingResolver);
    MasterServerInterface::SetInterfaceListSource(&ReadFakeInterfaceList);
}

std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

void EnsureEventRecorder()
{
    // Without this guard a second call would add another active listener, and one message could be
    // logged twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterMasterServerInterfaceClass();
    GameObjectTesting::EnsureEngineInitialized();
    const int recorder = GameObjectTesting::RecordingComponent::ClassID;
    RegisterMessageCallback(recorder, kOnMasterServerEvent, &OnEvent, kParamInt);
    RegisterMessageCallback(recorder, kOnFailedToConnectToMasterServer, &OnFailed, kParamInt);
    RegisterMessageCallback(recorder, kOnDisconnectedFromMasterServer, &OnDisconnected, kParamInt);
    GetMessageHandler()->Initialize();
    Corva::GameObject& listener = GameObjectTesting::MakeGameObject("listener");
    GameObjectTesting::AddRecorder(listener, "listener");
    // A second, inactive object must hear nothing.
    Corva::GameObject& asleep = GameObjectTesting::MakeGameObject("asleep", false);
    GameObjectTesting::AddRecorder(asleep, "asleep");
}
} // namespace NetworkTesting
