/*
 * Asks a master server for a list of hosts and keeps this game's own row there up to date. The two
 * jobs use different connections: queries go through m_Peer, while registration is a plugin on the
 * network manager's game peer. Both share one server address, resolved when first needed, and one
 * game type. A call that finds no connection starts one and sets a pending flag, which holds back
 * further calls of its kind. NetworkUpdate, run regularly, sends due row updates, closes an idle
 * query peer and passes received packets to ProcessPacket.
 */
#include "Runtime/Network/MasterServerInterface.h"

#include <cstring>
#include <ctime>

#include "Platform/Network/NetPeer.h"
#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Network/MasterServerLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(MasterServerInterface, false)
template <class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    // The client keeps nothing in files: the base fields only.
    Super::Transfer(transfer);
}
CORVA_IMPLEMENT_OBJECT_SERIALIZE(MasterServerInterface)

namespace
{
// Script messages carry their integer in the argument of this type.
constexpr int kEventArgumentType = 100000;

// Counts whole seconds, so the intervals compared in this file are in seconds too.
int64_t SystemWallClock()
{
    return (int64_t)time(nullptr);
}

std::string SystemResolver(const char* hostName)
{
    return SocketLayer::DomainNameToIP(hostName);
}

// The clock, resolver and interface source are shared by every instance and can be replaced;
// passing null to a setter brings the system version back.
MasterServerInterface::WallClock g_WallClock = &SystemWallClock;
MasterServerInterface::Resolver g_Resolver = &SystemResolver;
InterfaceListSource g_InterfaceList = &ReadSystemInterfaceList;

// A static inside a function is built on first use, so the name is ready even if another file's
// static initialiser asks for it.
std::string& DefaultHost()
{
    // A name under the reserved ".invalid" domain never resolves: a fresh install sends nothing.
    static std::string host = "masterserver.invalid";
    return host;
}

// The position is the cell's index in m_HostRow: BuildHostRow writes the address to cell 5 and the
// comment to cell 7, so both tables and that method have to change together.
const char* const kColumnNames[MasterServerInterface::kHostRowCells] = {
    "NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address", "Port", "Comment"};
const DatabaseColumnType kColumnTypes[MasterServerInterface::kHostRowCells] = {
    kDatabaseNumeric, kDatabaseString, kDatabaseNumeric, kDatabaseNumeric,
    kDatabaseNumeric, kDatabaseBinary, kDatabaseNumeric, kDatabaseString};
} // namespace

InterfaceListSource MasterServerInterface::GetInterfaceListSource()
{
    return g_InterfaceList;
}

void MasterServerInterface::SetWallClock(WallClock clock)
{
    g_WallClock = clock ? clock : &SystemWallClock;
}

void MasterServerInterface::SetResolver(Resolver resolver)
{
    g_Resolver = resolver ? resolver : &SystemResolver;
}

void MasterServerInterface::SetInterfaceListSource(InterfaceListSource source)
{
    g_InterfaceList = source ? source : &ReadSystemInterfaceList;
}

// Affects only later lookups. An address already resolved or set stays in use until
// NetworkShutdown clears it.
void MasterServerInterface::SetDefaultMasterServerHost(const std::string& hostName)
{
    DefaultHost() = hostName;
}

const std::string& MasterServerInterface::GetDefaultMasterServerHost()
{
    return DefaultHost();
}

int64_t MasterServerInterface::Now()
{
    return g_WallClock();
}

MasterServerInterface::MasterServerInterface(int memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode)
{
    m_Peer = NewObjectWithLabel<NetPeer>(kMemNetwork);
    // The line is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    m_Peer->SetLogSink([](const std::string& line) { NetworkLog("%s", line.c_str()); });
    m_RegistrationClient = NewObjectWithLabel<LightweightDatabaseClient>(kMemNetwork);
    ResetHostRow();
    // Starts the idle time at construction, so NetworkUpdate counts its 20 seconds from here until
    // the first query.
    m_LastQueryTime = Now();
}

MasterServerInterface::~MasterServerInterface()
{
    // Deleting the plugin detaches it from the game peer it was attached to.
    DeleteObjectWithLabel(m_RegistrationClient, kMemNetwork);
    // m_QueryClient is a member and is destroyed after this body, so it still exists while the
    // peer it may be attached to is deleted.
    DeleteObjectWithLabel(m_Peer, kMemNetwork);
}

// Gives each cell its column and a starting value: 0 for numbers, a binary value of no bytes for
// the address, and a cleared cell for texts.
void MasterServerInterface::ResetHostRow()
{
    for (int i = 0; i < kHostRowCells; ++i)
    {
        m_HostRow[i].columnName = kColumnNames[i];
        m_HostRow[i].columnType = kColumnTypes[i];
        m_HostRow[i].cell.Clear();
        if (kColumnTypes[i] == kDatabaseNumeric)
            m_HostRow[i].cell.SetNumber(0);
        else if (kColumnTypes[i] == kDatabaseBinary)
            m_HostRow[i].cell.SetBinary(nullptr, 0);
    }
}

// Broadcasts the message with one integer, by which scripts tell the outcomes apart. The codes
// passed in this file are therefore part of what scripts rely on.
void MasterServerInterface::SendMasterServerEvent(const MessageIdentifier& message, int code)
{
    MessageData data;
    data.type = kEventArgumentType;
    data.value = code;
    BroadcastMessageToAll(message, data);
}

// Looks the default host up only while the address is 0, so one set explicitly or found earlier is
// kept. The lookup runs inside the call. After a failure the address is still 0 and the next call
// tries again.
void MasterServerInterface::ResolveMasterServerAddress()
{
    if (m_MasterServerAddress.binaryAddress != 0)
        return;
    const std::string text = g_Resolver(DefaultHost().c_str());
    // Parsing works on a copy, so a text that is no valid address cannot leave the member half
    // changed.
    SystemAddress resolved = m_MasterServerAddress;
    if (text.empty() || !resolved.SetBinaryAddress(text.c_str()) || resolved.binaryAddress == 0)
    {
        ErrorString("Cannot resolve master server address, you must be connected to the internet before using it or "
                    "set the address to something accessible to you.");
        return;
    }
    m_MasterServerAddress = resolved;
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Set before any check, so even a call that is turned away below puts off the idle shutdown in
    // NetworkUpdate.
    m_LastQueryTime = Now();
    // While a query waits for its connection, a further one is dropped and the waiting game type
    // is kept.
    if (m_QueryPending)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    // Stored because the query may have to wait for a connection. RegisterHost writes the same
    // field.
    m_GameType = gameType;
    ResolveMasterServerAddress();
    if (m_Peer->IsActive() && m_Peer->IsConnected(m_MasterServerAddress, false, false))
    {
        m_QueryClient.QueryTable(m_RequestHeader, m_GameType.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, 0,
                                 m_MasterServerAddress, false);
        return;
    }
    // Pending only while a connection is on its way: a query whose connection never started would
    // otherwise hold every later one back.
    if (ConnectForQuery())
        m_QueryPending = true;
}

// Starts the peer and a connection to the master server. True means only that the attempt is under
// way, not that the server has answered.
bool MasterServerInterface::ConnectForQuery()
{
    ResolveMasterServerAddress();
    SocketDescriptor descriptor;
    if (!m_Peer->Startup(1, 30, &descriptor, 1, -99999))
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, -2);
    m_Peer->AttachPlugin(&m_QueryClient);
    // An address that did not resolve is 0, which would reach this machine: no connection to it.
    const std::string host = m_MasterServerAddress.ToString(false);
    const bool started = m_MasterServerAddress.binaryAddress != 0 &&
                         m_Peer->Connect(host.c_str(), m_MasterServerAddress.port, nullptr, 0, 0, 12, 500, 0);
    if (started)
        return true;
    // A peer with no free connection gets only the log message; any other failure is also reported
    // to scripts, with code -3.
    if (m_Peer->IsActive() && m_Peer->NumberOfConnections() >= m_Peer->GetMaximumNumberOfPeers())
        ErrorString("Internal error while connecting to master server. Too many connected peers.");
    else
    {
        ErrorString("Internal error while attempting to connect to master server.");
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, -3);
    }
    return false;
}

// Checks the request, stores it and sends the first row if the game peer is already connected to
// the master server. Otherwise it only starts that connection and returns with nothing sent.
void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    if (m_RegistrationPending)
        return;
    // At least two seconds must pass between updates. After one at 100, a call at 101 is dropped
    // without an event (100 > 99), and one at 102 goes on.
    if (m_LastHostUpdateTime > Now() - 2)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given during host registration, aborting");
        SendMasterServerEvent(kOnMasterServerEvent, 0);
        return;
    }
    if (gameName.empty())
    {
        ErrorString("Empty game name given during host registration, aborting");
        SendMasterServerEvent(kOnMasterServerEvent, 1);
        return;
    }
    NetworkManager* network = GetNetworkManager();
    // Port 0 is taken to mean that no server is running, so there would be nothing for players to
    // join.
    if (!network || network->GetServerPort() == 0)
    {
        ErrorString("It's not possible to register a host until it is running.");
        SendMasterServerEvent(kOnMasterServerEvent, 2);
        return;
    }
    // Stored before the connection is checked, since the row is built from these fields and may be
    // sent only later.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    // The row travels over the game's own connection, so the plugin has to be attached to that
    // peer before SendRowUpdate is used.
    if (NetPeer* gamePeer = network->GetPeer())
        gamePeer->AttachPlugin(m_RegistrationClient);
    if (!EnsureRegistrationConnection())
        return;
    // The result is ignored on purpose here: a registration is sent even if the row has not
    // changed.
    BuildHostRow();
    m_LastHostUpdateTime = Now();
    SendRowUpdate(false);
    NetworkLog("Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, %s, "
               "\"%s\"",
               network->GetUseNat() ? "" : "non-", m_GameName.c_str(), DoubleToIntSaturated(m_HostRow[2].cell.number),
               DoubleToIntSaturated(m_HostRow[3].cell.number),
               network->IsPasswordProtected() ? "password protected" : "not password protected", m_Comment.c_str());
    m_Registered = true;
}

// True only if the game peer is connected already. Otherwise it starts an attempt and returns
// false, and the caller must give up for now, even when that attempt began well.
bool MasterServerInterface::EnsureRegistrationConnection()
{
    // Comes first because the connection check below compares against this address.
    ResolveMasterServerAddress();
    NetworkManager* network = GetNetworkManager();
    NetPeer* gamePeer = network ? network->GetPeer() : nullptr;
    if (gamePeer && gamePeer->IsConnected(m_MasterServerAddress, false, false) && gamePeer->IsActive())
        return true;
    ConnectForRegistration();
    return false;
}

void MasterServerInterface::ConnectForRegistration()
{
    NetworkManager* network = GetNetworkManager();
    NetPeer* gamePeer = network ? network->GetPeer() : nullptr;
    const std::string host = m_MasterServerAddress.ToString(false);
    // An unresolved address (0) would reach this machine: that connection is refused too.
    const bool started = gamePeer && m_MasterServerAddress.binaryAddress != 0 &&
                         gamePeer->Connect(host.c_str(), m_MasterServerAddress.port, nullptr, 0, 0, 12, 500, 0);
    if (!started)
    {
        ErrorString("Internal error while attempting to connect to master server\n");
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, -5);
    }
    NetworkInfo("Attempting to connect to master server at %s:%d", host.c_str(), (int)m_MasterServerAddress.port);
    // Pending only while a connection is on its way, or no registration could ever be made again.
    if (started)
        m_RegistrationPending = true;
}

// Without an identifier the row goes out as a new one. An m_RowIdentifier of -1 would be cast to
// 4294967295, so callers pass true only once they hold a real identifier.
void MasterServerInterface::SendRowUpdate(bool withIdentifier)
{
    m_RegistrationClient->UpdateRow(m_RequestHeader, m_GameType.c_str(), nullptr, 1, withIdentifier,
                                    (uint32_t)m_RowIdentifier, m_HostRow, kHostRowCells, m_MasterServerAddress, false);
}

void MasterServerInterface::SendHostUpdate()
{
    // The connection is checked before the row is built. BuildHostRow overwrites the record of the
    // last row sent, so building first and then returning here would make a change look sent, and
    // the next comparison would find nothing to do.
    if (!EnsureRegistrationConnection())
        return;
    if (!BuildHostRow())
        return;
    // Moves only when something is sent. With an unchanged row the update stays due, so
    // NetworkUpdate checks again on each call and sends the next change as soon as it sees it.
    m_LastHostUpdateTime = Now();
    if (m_RowIdentifier == -1)
    {
        SendRowUpdate(false);
        NetworkInfo("Sent new host update to master server");
    }
    else
    {
        SendRowUpdate(true);
        NetworkInfo("Sent host update to master server with identifier %d", m_RowIdentifier);
    }
    m_Registered = true;
}

void MasterServerInterface::NetworkUpdate()
{
    if (!m_Peer)
        return;
    // An interval below 1 turns updates off. With an interval of 10 and the last update at 100,
    // nothing happens at 110 and the row is due at 111. This comes before the IsActive test
    // because the row uses the game peer and does not need m_Peer running.
    if (m_UpdateInterval >= 1 && m_Registered && Now() - m_LastHostUpdateTime > m_UpdateInterval &&
        m_GameName.size() >= 2 && !m_RegistrationPending)
        SendHostUpdate();
    if (!m_Peer->IsActive())
        return;
    // Closes the query peer more than 20 seconds after the last query, unless the game is
    // registered or about to be. A later query starts it again through ConnectForQuery.
    if (!m_Registered && !m_RegistrationPending && Now() - m_LastQueryTime > 20)
        m_Peer->Shutdown(50, 0, kLowPriority);
    // Bounded: a peer flooded with packets cannot hold the frame here.
    for (int i = 0; i < 10000; ++i)
    {
        Packet* packet = m_Peer->Receive();
        if (!packet)
            break;
        ProcessPacket(*packet);
        // The packet goes back to the peer here, so ProcessPacket must not leave anything pointing
        // into its data.
        m_Peer->DeallocatePacket(packet);
    }
}

// Returns the client to an unregistered state but keeps both peer objects, so it can be used again
// without being rebuilt.
void MasterServerInterface::NetworkShutdown()
{
    m_Peer->Shutdown(100, 0, kLowPriority);
    m_HostList.clear();
    // Address 0 makes the next query or registration resolve the default host again; an address
    // set by hand is forgotten.
    m_MasterServerAddress = SystemAddress(0, kDefaultPort);
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RegistrationPending = false;
    m_QueryPending = false;
    m_Registered = false;
    // -1 stands for no row on the server, so a later update is sent without an identifier.
    m_RowIdentifier = -1;
    m_UpdateInterval = 10;
    m_DedicatedServer = false;
}

void RegisterMasterServerInterfaceClass()
{
    // The check lets this be called more than once: later calls leave the existing registration as
    // it is.
    if (!Object::HasClassCallbacks(MasterServerInterface::ClassID))
        Object::RegisterClassCallbacks(MasterServerInterface::ClassID, &MasterServerInterface::RegisterClass, nullptr,
                                       nullptr, nullptr);
}
