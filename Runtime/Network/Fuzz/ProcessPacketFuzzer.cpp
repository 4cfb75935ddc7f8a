// Feeds arbitrary packets to the master-server client's packet handler, as if they came from the
// master server (or, when the first byte is odd, from another peer): every identifier's reader,
// the host-list reply above all, must refuse what does not fit and never read outside the packet.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Network/NetPeer.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Network/MasterServerInterface.h"

namespace
{
int Silence(int, const char*, va_list)
{
    return 0;
}

MasterServerInterface& Client()
{
    static MasterServerInterface* client = [] {
        RegisterMasterServerInterfaceClass();
        RegisterEngineClassCallbacks();
        Object::InitializeAllClasses();
        MessageHandler::StaticInitialize();
        GetMessageHandler()->Initialize();
        auto* made = new MasterServerInterface(kMemBaseObject, kCreateDeferRegistration);
        SystemAddress master;
        master.SetBinaryAddress("127.0.0.1");
        master.port = 23466;
        made->SetMasterServerAddress(master);
        return made;
    }();
    return *client;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetConsoleOutputHook(Silence);
    if (size < 2)
        return 0;
    MasterServerInterface& client = Client();
    SystemAddress master;
    master.SetBinaryAddress("127.0.0.1");
    master.port = 23466;
    // A redirect moves the address: every input starts from the same master server.
    client.SetMasterServerAddress(master);
    std::vector<uint8_t> bytes(data + 1, data + size);
    Packet packet;
    packet.systemAddress = master;
    if (data[0] & 1)
        packet.systemAddress.port = 23467;
    packet.data = bytes.data();
    packet.length = (uint32_t)bytes.size();
    packet.bitSize = packet.length * 8;
    client.ProcessPacket(packet);
    return 0;
}
