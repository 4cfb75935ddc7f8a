// The master-server client's two costs that matter per frame or per reply, each beside a
// baseline measured in the same run: reading a 1,000-row host-list reply into the host list
// against copying the packet's bytes (goal: under 5 ms), and NetworkUpdate of an idle client
// against an empty function (goal: under 100 ns).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Platform/Network/BitStream.h"
#include "Platform/Network/DatabaseTable.h"
#include "Platform/Network/NetPeer.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Network/MasterServerInterface.h"

namespace
{
// Builds the client on the first call and hands the same one back afterwards, so setup cost stays
// out of later calls. It is never deleted, so no destructor runs at exit.
MasterServerInterface& Client()
{
    static MasterServerInterface* client = [] {
        RegisterMasterServerInterfaceClass();
        RegisterEngineClassCallbacks();
        // Class initialisation works on what the two calls above registered, so it has to follow
        // them, and the client is constructed only after the message handler is up.
        Object::InitializeAllClasses();
        MessageHandler::StaticInitialize();
        GetMessageHandler()->Initialize();
        auto* made = new MasterServerInterface(kMemBaseObject, kCreateDeferRegistration);
        SystemAddress master;
        master.SetBinaryAddress("127.0.0.1");
        master.port = 23466;
        // ReadThousandRowReply stamps its packet with this same address, so the reply counts as
        // coming from the master server.
        made->SetMasterServerAddress(master);
        return made;
    }();
    return *client;
}

// A reply as the loopback server writes it: 13 columns, every row a listed host with two addresses.
const std::vector<uint8_t>& Reply()
{
    static const std::vector<uint8_t> bytes = [] {
        DatabaseTable table;
        const DatabaseColumnType types[13] = {kDatabaseNumeric, kDatabaseNumeric, kDatabaseString, kDatabaseNumeric,
                                              kDatabaseNumeric, kDatabaseString,  kDatabaseNumeric, kDatabaseNumeric,
                                              kDatabaseNumeric, kDatabaseBinary,  kDatabaseNumeric, kDatabaseString,
                                              kDatabaseString};
        const char* names[13] = {"Row ID", "Last update", "System address", "Reserved", "NAT", "Game name",
                                 "Connected players", "Player limit", "Password protected", "IP address", "Port",
                                 "Comment", "Sender address"};
        // Cells are matched to columns by position: the indexes used for the rows below follow
        // this order, so a change to one needs the same change to the other.
        for (int i = 0; i < 13; ++i)
            table.columns.push_back(DatabaseColumn{names[i], types[i]});
        for (uint32_t id = 1; id <= 1000; ++id)
        {
            // Cell 3 is not set, so every row also carries a cell in its default state.
            DatabaseRow row;
            row.rowID = id;
            row.cells.resize(13);
            // Values vary with the row so that the texts differ: row 1000 gets NAT 0, 1 connected
            // player (1000 % 8 + 1) and port 26000.
            row.cells[0].SetNumber(id);
            row.cells[1].SetNumber(0);
            row.cells[2].SetText("127.0.0.1:" + std::to_string(40000 + id));
            row.cells[4].SetNumber(id % 2);
            row.cells[5].SetText("Arcade host number " + std::to_string(id));
            row.cells[6].SetNumber(id % 8 + 1);
            row.cells[7].SetNumber(9);
            row.cells[8].SetNumber(0);
            char slots[32] = {};
            std::snprintf(slots, 16, "10.0.%u.%u", id / 256, id % 256);
            std::snprintf(slots + 16, 16, "192.168.1.%u", id % 256);
            row.cells[9].SetBinary(slots, 32);
            row.cells[10].SetNumber(25000 + id);
            row.cells[11].SetText("a comment of some length");
            row.cells[12].SetText("127.0.0.1");
            table.rows.push_back(row);
        }
        BitStream out;
        // The identifier byte comes before the table, since the packet handler picks the reader by
        // it.
        out.WriteUInt8(78);
        TableSerializer::Serialize(table, out);
        return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
    }();
    return bytes;
}

void ReadThousandRowReply(benchmark::State& state)
{
    MasterServerInterface& client = Client();
    // A private copy gives the packet writable bytes while the shared reply stays const.
    std::vector<uint8_t> bytes = Reply();
    Packet packet;
    packet.systemAddress = client.GetMasterServerAddress();
    packet.data = bytes.data();
    packet.length = (uint32_t)bytes.size();
    for (auto _ : state)
    {
        client.ProcessPacket(packet);
        benchmark::DoNotOptimize(client.GetHostList().data());
    }
    // Checked after the loop, outside the timing. It holds after many iterations only if each
    // reply replaces the list: appending would give 2000 hosts after two.
    if (client.GetHostList().size() != 1000)
        state.SkipWithError("the reply did not give 1000 hosts");
    state.counters["reply_bytes"] = (double)bytes.size();
}
BENCHMARK(ReadThousandRowReply)->Unit(benchmark::kMillisecond);

// The baseline moves the same number of bytes as the reply holds, with the destination allocated
// before timing starts.
void CopyThousandRowReplyBytes(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Reply();
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the copied bytes count as read, so the compiler cannot drop the memcpy as a dead
        // store.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CopyThousandRowReplyBytes)->Unit(benchmark::kMillisecond);

// No query or registration is made on this client, so its peer is never started and NetworkUpdate
// leaves at its IsActive test without receiving. The call goes through the base class reference.
void IdleNetworkUpdate(benchmark::State& state)
{
    GameManager& manager = Client();
    for (auto _ : state)
        manager.NetworkUpdate();
}
BENCHMARK(IdleNetworkUpdate);

__attribute__((noinline)) void EmptyFunction()
{
    // An empty asm statement counts as a side effect; with noinline alone the compiler could still
    // remove calls to a function that does nothing.
    asm volatile("");
}

void EmptyFunctionCall(benchmark::State& state)
{
    for (auto _ : state)
        EmptyFunction();
}
BENCHMARK(EmptyFunctionCall);
} // namespace

BENCHMARK_MAIN();
