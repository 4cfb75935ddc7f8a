#include "Runtime/Network/TestSupport/NetworkManagerDouble.h"

#include "Platform/Network/MessageIdentifiers.h"
#include "Runtime/Network/MasterServerInterface.h"

bool NetworkManagerDouble::Start(uint16_t port)
{
    SocketDescriptor local;
    local.port = port;
    local.hostAddress = "127.0.0.1";
    if (!peer.Startup(16, 0, &local, 1))
        return false;
    peer.SetMaximumIncomingConnections(8);
    return true;
}

void NetworkManagerDouble::Pump(MasterServerInterface& client)
{
    for (int i = 0; i < 1000; ++i)
    {
        Packet* packet = peer.Receive();
        if (!packet)
            return;
        const int identifier = packet->data[0];
        if ((identifier >= kIdConnectionRequestAccepted && identifier <= kIdConnectionBanned) ||
            identifier == kIdMasterServerRowIdentifier || identifier == kIdMasterServerRedirect)
            client.ProcessPacket(*packet);
        else
            others.push_back(identifier);
        peer.DeallocatePacket(packet);
    }
}

bool NetworkManagerDouble::IsPasswordProtected()
{
    int length = 0;
    peer.GetIncomingPassword(nullptr, &length);
    return length > 0;
}

int NetworkManagerDouble::GetServerPort()
{
    return peer.IsActive() ? peer.GetInternalID().port : 0;
}
