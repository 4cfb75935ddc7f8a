// Writes the packet handler's seeds into the folder given: a host-list reply of two rows (78), a
// row identifier (200), a redirect (201) and a server text (202), each after the sender byte.

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Network/BitStream.h"
#include "Platform/Network/DatabaseTable.h"

namespace
{
// Puts the sender byte in front of the stream's bytes. It is 0, an even value, so the fuzzer
// delivers each seed as a packet from the master server itself.
void Write(const std::string& folder, const char* name, const BitStream& stream)
{
    std::vector<unsigned char> bytes{0};
    bytes.insert(bytes.end(), stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    if (FILE* file = std::fopen((folder + "/" + name).c_str(), "wb"))
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}
} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the folder, is accepted; the seeds are written into it under fixed
    // names.
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    DatabaseTable table;
    const DatabaseColumnType types[13] = {kDatabaseNumeric, kDatabaseNumeric, kDatabaseString, kDatabaseNumeric,
                                          kDatabaseNumeric, kDatabaseString,  kDatabaseNumeric, kDatabaseNumeric,
                                          kDatabaseNumeric, kDatabaseBinary,  kDatabaseNumeric, kDatabaseString,
                                          kDatabaseString};
    // The column types follow the order of a real reply while the names are just "c0" to "c12".
    for (int i = 0; i < 13; ++i)
        table.columns.push_back(DatabaseColumn{"c" + std::to_string(i), types[i]});
    for (uint32_t id = 1; id <= 2; ++id)
    {
        DatabaseRow row;
        row.rowID = id;
        row.cells.resize(13);
        // Cells 0 to 4 and 8 stay unset, so the seed also covers empty cells.
        row.cells[5].SetText("Host " + std::to_string(id));
        row.cells[6].SetNumber(2);
        row.cells[7].SetNumber(8);
        char slots[32] = "10.0.0.1";
        // Row 1 carries one 16-byte address slot and row 2 carries two, the second all zeros, so
        // both lengths of the address cell are covered.
        row.cells[9].SetBinary(slots, id == 1 ? 16 : 32);
        row.cells[10].SetNumber(25000);
        row.cells[11].SetText("comment");
        row.cells[12].SetText("127.0.0.1");
        table.rows.push_back(row);
    }
    BitStream reply;
    reply.WriteUInt8(78);
    TableSerializer::Serialize(table, reply);
    Write(folder, "host-list-reply", reply);
    BitStream identifier;
    identifier.WriteUInt8(200);
    identifier.WriteUInt32(7);
    Write(folder, "row-identifier", identifier);
    BitStream redirect;
    redirect.WriteUInt8(201);
    SystemAddress address;
    address.SetBinaryAddress("127.0.0.1");
    address.port = 23467;
    // The redirect carries two addresses, one straight after the other; both are the same here.
    redirect.WriteSystemAddress(address);
    redirect.WriteSystemAddress(address);
    Write(folder, "redirect", redirect);
    BitStream text;
    text.WriteUInt8(202);
    // The text is preceded by its length and has no terminator, so the count must match the 5
    // bytes that follow.
    text.WriteInt32(5);
    text.WriteBytes("hello", 5);
    Write(folder, "server-text", text);
    return 0;
}
