// Feeds arbitrary datagrams to a peer: a started peer with one accepted incoming connection gets
// the input as a sequence of datagrams (each a length byte and its bytes) from that connection's
// address and from a stranger. It must refuse what is wrong and never read outside a datagram;
// reassembled messages are handed out and freed.

#include <cstddef>
#include <cstdint>

#include "Platform/Network/Datagram.h"
#include "Platform/Network/NetPeer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static NetPeer* peer = [] {
        auto* made = new NetPeer;
        SocketDescriptor descriptor;
        descriptor.hostAddress = "127.0.0.1";
        made->Startup(4, 0, &descriptor, 1);
        made->SetMaximumIncomingConnections(4);
        return made;
    }();
    uint64_t now = 0;
    peer->SetClock([&now] { return now; });
    SystemAddress client;
    client.SetBinaryAddress("127.0.0.1");
    client.port = 9;
    SystemAddress stranger = client;
    stranger.port = 11;
    peer->CloseConnection(client, false);
    const std::vector<uint8_t> hello = Datagram::ConnectRequest(7, "");
    peer->InjectDatagram(client, hello.data(), hello.size());
    size_t offset = 0;
    unsigned count = 0;
    while (offset < size)
    {
        const size_t length = data[offset];
        ++offset;
        const size_t take = length < size - offset ? length : size - offset;
        peer->InjectDatagram(++count % 5 == 0 ? stranger : client, data + offset, take);
        offset += take;
        now += 100;
    }
    while (Packet* packet = peer->Receive())
        peer->DeallocatePacket(packet);
    peer->CloseConnection(client, false);
    peer->CloseConnection(stranger, false);
    peer->SetClock(nullptr);
    return 0;
}
