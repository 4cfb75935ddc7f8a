// What the master server sends, by first byte. Only packets from the current master server are
// handled: anyone else (a player on the game peer among them) could otherwise move the host's
// registration and facilitator with 201 or choose its row identifier with 200.

#include "Platform/Network/MessageIdentifiers.h"
#include "Platform/Network/NetPeer.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/MasterServerLog.h"
#include "Runtime/Network/MasterServerMessages.h"
#include "Runtime/Network/NetworkManager.h"

// Acts on one packet according to its first byte. Requests that had to wait for a connection are
// remembered in m_RegistrationPending and m_QueryPending; the acceptance case runs them again, and
// the failure cases clear them so that later requests are not held back.
void MasterServerInterface::ProcessPacket(const Packet& packet)
{
    if (packet.length == 0 || !packet.data)
        return;
    const int identifier = packet.data[0];
    const std::string sender = packet.systemAddress.ToString();
    // The comparison uses the current address, so once a redirect has replaced it, late packets
    // from the previous server are dropped here as well, its disconnection notices included.
    if (packet.systemAddress != m_MasterServerAddress)
    {
        NetworkLog("Dropped message %d from %s: it is not the master server (%s)", identifier, sender.c_str(),
                   m_MasterServerAddress.ToString().c_str());
        return;
    }
    NetworkManager* network = GetNetworkManager();
    switch (identifier)
    {
    case kIdConnectionRequestAccepted:
        NetworkInfo("Connected to master server at %s", sender.c_str());
        // The flag is cleared before the call, so that if the registration has to wait again, the
        // value set during the call stands.
        if (m_RegistrationPending)
        {
            m_RegistrationPending = false;
            // RegisterHost takes references, so it gets copies: passing the members themselves
            // would let a write to them change its arguments halfway through.
            const std::string gameType = m_GameType, gameName = m_GameName, comment = m_Comment;
            RegisterHost(gameType, gameName, comment);
        }
        // Tested separately from the registration, so a single acceptance runs both requests when
        // both are waiting.
        if (m_QueryPending)
        {
            m_QueryPending = false;
            const std::string gameType = m_GameType;
            QueryHostList(gameType);
        }
        return;
    case kIdConnectionAttemptFailed:
        ErrorString(FormatString("Failed to connect to master server at %s", sender.c_str()));
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, 15);
        m_RegistrationPending = false;
        m_Registered = false;
        // A failed query connection no longer holds back every later query.
        m_QueryPending = false;
        return;
    case kIdAlreadyConnected:
        NetworkError("Already connected to the master server, the server probably hasn't cleaned up because of an "
                     "abrupt disconnection.");
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, 16);
        m_QueryPending = false;
        // The connection this registration waited for will not come.
        m_RegistrationPending = false;
        return;
    case kIdDisconnectionNotification:
        NetworkInfo("Disconnected from master server");
        SendMasterServerEvent(kOnDisconnectedFromMasterServer, 19);
        m_QueryPending = false;
        return;
    case kIdConnectionLost:
        // A server recovers quietly: both registration flags are cleared before SendHostUpdate, so
        // it starts from the unregistered state, and scripts get no event. Any other peer, or a
        // run without a network manager, reports the loss with code 20 and does not reconnect
        // here.
        if (network && network->IsServer())
        {
            NetworkInfo("Lost connection to master server, reconnecting and resending host info");
            m_RegistrationPending = false;
            m_Registered = false;
            SendHostUpdate();
        }
        else
        {
            ErrorString("Connection with master server lost");
            SendMasterServerEvent(kOnDisconnectedFromMasterServer, 20);
            m_QueryPending = false;
        }
        return;
    case kIdConnectionBanned:
        ErrorString("Temporarily banned from the master server");
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, 22);
        // Neither waiting connection will come: left set, they would hold back every later try.
        m_QueryPending = false;
        m_RegistrationPending = false;
        return;
    case kIdDatabaseQueryReply:
    {
        NetworkInfo("Incoming host list query response from master server.");
        std::string reason;
        // Hosts are labelled with the current m_GameType, since the game type is not taken from
        // the reply. The list is emptied before reading, so after an unreadable reply scripts
        // still get the event but find an empty list instead of the previous one.
        if (!MasterServerMessages::ReadHostListReply(packet.data, packet.length, m_GameType, m_HostList, reason))
            ErrorString(FormatString("Received malformed data in the host list from the master server %s "
                                     "(message 78): %s\n",
                                     sender.c_str(), reason.c_str()));
        SendMasterServerEvent(kOnMasterServerEvent, 4);
        return;
    }
    case kIdDatabaseUnknownTable:
        ErrorString("Unkown game type");
        return;
    case kIdDatabaseIncorrectPassword:
        ErrorString("Incorrect master server password");
        return;
    case kIdMasterServerRowIdentifier:
    {
        uint32_t rowIdentifier = 0;
        if (!MasterServerMessages::ReadRowIdentifier(packet.data, packet.length, rowIdentifier))
        {
            ErrorString(FormatString("Received a row identifier cut off (message 200, %u bytes) from the master "
                                     "server %s",
                                     packet.length, sender.c_str()));
            return;
        }
        NetworkInfo("Received identifier %u from master server", rowIdentifier);
        SendMasterServerEvent(kOnMasterServerEvent, 3);
        // The identifier arrives unsigned and is kept signed: 4294967295 becomes -1, the field's
        // initial value.
        m_RowIdentifier = (int32_t)rowIdentifier;
        return;
    }
    case kIdMasterServerRedirect:
        HandleRedirect(packet);
        return;
    case kIdMasterServerMessage:
    {
        std::string text;
        if (MasterServerMessages::ReadText(packet.data, packet.length, text))
            LogString("Message from master server: " + MasterServerMessages::LoggableText(text));
        else
            NetworkLog("Ignored a text message without text or with a count beyond it (message 202, %u bytes) from "
                       "the master server %s",
                       packet.length, sender.c_str());
        return;
    }
    default:
        NetworkError("Unknown message from master server (%s) %d", sender.c_str(), identifier);
        return;
    }
}

// Moves the client to another master server and repeats there what it was doing: a server sends
// its host data again, anyone else repeats the host list query. Both addresses must be read before
// anything changes, so a packet cut off leaves the current server and facilitator in place.
void MasterServerInterface::HandleRedirect(const Packet& packet)
{
    SystemAddress master, facilitator;
    if (!MasterServerMessages::ReadRedirect(packet.data, packet.length, master, facilitator))
    {
        ErrorString(FormatString("Received a redirect cut off (message 201, %u bytes) from the master server %s",
                                 packet.length, packet.systemAddress.ToString().c_str()));
        return;
    }
    NetworkManager* network = GetNetworkManager();
    // Without a network manager there is no facilitator to move.
    if (network)
        network->SetFacilitatorAddress(facilitator);
    // Copied before the member is overwritten, because the network manager and the CloseConnection
    // call below still need the previous address.
    const SystemAddress old = m_MasterServerAddress;
    if (network)
        network->SetOldMasterServerAddress(old);
    // Must be set before the new update or query goes out: ProcessPacket accepts answers only from
    // this address.
    m_MasterServerAddress = master;
    m_RegistrationPending = false;
    m_Registered = false;
    // The game peer also carries the players' connections, so only the one to the old master
    // server is closed. Without a game peer the close is skipped, but the host update is still
    // attempted.
    if (network && network->IsServer())
    {
        if (NetPeer* gamePeer = network->GetPeer())
            gamePeer->CloseConnection(old, true, 0, kLowPriority);
        NetworkInfo("Redirecting master server host updates to %s", master.ToString().c_str());
        NetworkInfo("Changing facilitator location to %s", facilitator.ToString().c_str());
        SendHostUpdate();
        return;
    }
    NetworkInfo("Redirecting master server host list queries to %s", master.ToString().c_str());
    NetworkInfo("Changing facilitator location to %s", facilitator.ToString().c_str());
    // The query peer has no players on it, so it is shut down as a whole and its plugin detached
    // before QueryHostList begins again with the new address.
    m_Peer->Shutdown(200, 0, kLowPriority);
    m_Peer->DetachPlugin(&m_QueryClient);
    // A copy for the same reason as in ProcessPacket: the parameter must not refer to the member.
    const std::string gameType = m_GameType;
    QueryHostList(gameType);
}
