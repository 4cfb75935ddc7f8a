// The sound board's side of the port protocol: entries per command byte, the answers of
// each command, parameters, the high-score tables and the steering reports.

#include <gtest/gtest.h>

#include <vector>

#include "Assets/Editor/EmulationCode/Code/Kovix/KovixSoundBoard.h"

namespace
{
// Stops at the first -1, which marks an unused slot, or at kCapacity when the list is full. An
// entry stored behind a -1 would not be seen.
std::vector<int32_t> Entries(const KovixSoundBoard& board)
{
    std::vector<int32_t> out;
    for (int i = 0; i < PlayedSoundList::kCapacity && board.playedSounds.At(i) != -1; ++i)
        out.push_back(board.playedSounds.At(i));
    return out;
}

// The kind sits above bit 15 and the command in the low 16 bits, so E(3, 0x84) is 0x30084.
int32_t E(int kind, int command)
{
    return kind << 16 | (command & 0xFFFF);
}

// Each read moves the board on to its next answer, so the order and number of calls matter; a test
// cannot read the same answer twice.
std::vector<int> Reads(KovixSoundBoard& board, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(board.ReadByte());
    return out;
}

// The counts set the limits the table tests rely on: tables 0 and 1, entries 0 to 14.
KovixSoundBoard MadeBoard()
{
    KovixSoundBoard board;
    board.ConfigureTables(2, 15);
    board.SetSettings(7);
    return board;
}

TEST(KovixSoundBoard, EntriesPerCommandByte)
{
    struct Row
    {
        int byte;
        std::vector<int32_t> entries;
    };
    // 0x35 must list 0x26 to 0x34, both ends included, as 15 separate entries in ascending order.
    // The vector comparison below checks the order and the count too.
    std::vector<int32_t> stopGroup;
    for (int n = 0x26; n <= 0x34; ++n)
        stopGroup.push_back(E(10, n));
    // For several bytes the entry carries the byte minus one: 0x37 gives (10, 0x36) and 0x94 gives
    // (15, 0x93). 0x85 gives the same entry as 0x84, while 0x86 adds two entries.
    const Row rows[] = {
        {0x00, {E(16, 0)}},
        {0x23, {E(14, 0x23)}}, {0x24, {E(14, 0x24)}}, {0x83, {E(14, 0x83)}}, {0x8A, {E(14, 0x8A)}},
        {0x8F, {E(14, 0x8F)}}, {0x91, {E(14, 0x91)}}, {0x93, {E(14, 0x93)}}, {0x95, {E(14, 0x95)}},
        {0x97, {E(14, 0x97)}},
        {0x26, {E(4, 0x26)}},  {0x27, {E(4, 0x27)}},  {0x2A, {E(4, 0x2A)}},  {0x34, {E(4, 0x34)}},
        {0x3A, {E(4, 0x3A)}},
        {0x35, stopGroup},
        {0x37, {E(10, 0x36)}}, {0x39, {E(10, 0x38)}}, {0x51, {E(10, 0x50)}}, {0x55, {E(10, 0x54)}},
        {0x5C, {E(10, 0x5B)}}, {0x5F, {E(10, 0x5E)}}, {0x65, {E(10, 0x64)}}, {0x67, {E(10, 0x66)}},
        {0x69, {E(10, 0x68)}}, {0x6D, {E(10, 0x6C)}},
        {0x3B, {E(13, 0x3A)}}, {0x4D, {E(13, 0x4C)}}, {0x62, {E(13, 0x61)}},
        {0x85, {E(3, 0x84)}},
        {0x86, {E(10, 0x84), E(10, 0x85)}},
        {0x94, {E(15, 0x93)}}, {0x96, {E(15, 0x95)}}, {0x98, {E(15, 0x97)}},
        // Everything else, protocol bytes included, is a start of that sound.
        {0x01, {E(3, 0x01)}},  {0x09, {E(3, 0x09)}},  {0x0A, {E(3, 0x0A)}},  {0x0F, {E(3, 0x0F)}},
        {0x16, {E(3, 0x16)}},  {0x25, {E(3, 0x25)}},  {0x28, {E(3, 0x28)}},  {0x29, {E(3, 0x29)}},
        {0x36, {E(3, 0x36)}},  {0x84, {E(3, 0x84)}},  {0x89, {E(3, 0x89)}},  {0x90, {E(3, 0x90)}},
        {0x99, {E(3, 0x99)}},  {0xFF, {E(3, 0xFF)}},
    };
    for (const Row& row : rows)
    {
        // A fresh board per row keeps the list to this byte's entries, and no earlier command can
        // be waiting for a parameter.
        KovixSoundBoard board = MadeBoard();
        board.WriteByte(row.byte);
        EXPECT_EQ(Entries(board), row.entries) << "byte 0x" << std::hex << row.byte;
        // The command field keeps the byte as written, even where the entry holds another number,
        // such as 0x37 against 0x36.
        EXPECT_EQ(board.command, row.byte);
    }
}

TEST(KovixSoundBoard, AnswersPerCommand)
{
    struct Row
    {
        const char* name;
        std::vector<int> writes;  // command byte and parameters, in order, with reads between
        int readsFirst;           // reads after the command byte, before the parameters
        std::vector<int> expected;  // every answer, in order
    };
    const Row rows[] = {
        {"reset state", {}, 0, {0xFF, 0xFF, 0xFF}},
        {"9", {9}, 0, {0x00, 0x55, 0x55}},
        {"10 without parameter", {10}, 0, {0xAA, 0x55, 0xC0, 0x55}},
        {"10 parameter bit 7 clear", {10, 0x12}, 1, {0xAA, 0xC0, 0x55}},
        {"10 parameter bit 7 set", {10, 0x80}, 1, {0xAA, 0x01, 0x55}},
        {"11", {11}, 0, {0x00, 0x00, 8, 7, 0x00, 0x55, 0x55}},
        {"15", {15}, 0, {0xAA, 0x55}},
        {"21 with its byte", {21, 0x33}, 1, {0xAA, 0x55}},
        {"24", {24}, 0, {0xAA, 0x55}},
        {"25", {25}, 0, {0xAA, 0x55}},
        {"28 with two bytes", {28, 1, 2}, 1, {0xAA, 0x55}},
        {"27", {27}, 0, {0x00, 0xFE, 0x00, 0x55}},
        {"22 without steering", {22}, 0, {0x00, 0x00, 0x55}},
        {"other command", {0x40}, 0, {0xAA, 0xAA, 0xAA}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        KovixSoundBoard board = MadeBoard();
        std::vector<int> answers;
        // The reset row writes nothing, so its answers come from a board that has had no command.
        if (!row.writes.empty())
        {
            board.WriteByte(row.writes[0]);
            // These reads come before the parameters because the board takes a byte as a parameter
            // only after the command's first answer. They count as answers: {10, 0x80} yields 0xAA
            // here, then 0x01 and 0x55 below.
            for (int i = 0; i < row.readsFirst; ++i)
                answers.push_back(board.ReadByte());
            for (size_t i = 1; i < row.writes.size(); ++i)
                board.WriteByte(row.writes[i]);
        }
        while (answers.size() < row.expected.size())
            answers.push_back(board.ReadByte());
        EXPECT_EQ(answers, row.expected);
    }
}

TEST(KovixSoundBoard, ParametersAreNotNewCommands)
{
    KovixSoundBoard board = MadeBoard();
    board.WriteByte(21);
    board.ReadByte();       // 0xAA: phase 1, the next byte is the parameter
    board.WriteByte(0x85);  // consumed: no (3, 0x84) entry
    EXPECT_EQ(Entries(board), (std::vector<int32_t>{E(3, 21)}));
    // Command 21 takes a single parameter, so the same byte value now produces an entry.
    board.WriteByte(0x85);  // now a command
    EXPECT_EQ(Entries(board), (std::vector<int32_t>{E(3, 21), E(3, 0x84)}));
    // Without the first read the byte after a command is a command of its own.
    board.WriteByte(10);
    board.WriteByte(0x00);
    // Index 3 follows the entries for 21, 0x85 and 10. Had 0x00 been taken as a parameter of 10,
    // this slot would be unused.
    EXPECT_EQ(board.playedSounds.At(3), E(16, 0));
}

TEST(KovixSoundBoard, SteeringReports)
{
    KovixSoundBoard board = MadeBoard();
    board.UpdateSteering(5);
    board.UpdateSteering(3);
    board.WriteByte(22);
    EXPECT_EQ(Reads(board, 3), (std::vector<int>{8, 0, 0x55}));
    board.WriteByte(22);
    EXPECT_EQ(board.ReadByte(), 0);  // read clears the sum
    board.UpdateSteering(-300);       // 0xFED4: low byte 0xD4, high byte 0xFE
    // 300 is 0x012C. The low bytes add up modulo 256, 0xD4 + 0x2C = 0x100, leaving 0x00, while the
    // expected high byte 0x01 is that of this last report and not of the total, which would be 0.
    board.UpdateSteering(300);
    // The previous answer was left after one byte; a new 22 starts again at the low byte.
    board.WriteByte(22);
    EXPECT_EQ(Reads(board, 2), (std::vector<int>{0x00, 0x01}));
    board.UpdateSteering(-2);
    board.WriteByte(22);
    EXPECT_EQ(Reads(board, 2), (std::vector<int>{0xFE, 0xFF}));
}

// Sends the score high byte first, then three initials, so bits 24 and up are lost and initials
// needs at least three characters. The 0xAA read is a required step as well as a check: without it
// the score bytes would be taken as commands.
void SendScore(KovixSoundBoard& board, uint32_t score, const char* initials)
{
    board.WriteByte(15);
    EXPECT_EQ(board.ReadByte(), 0xAA);
    board.WriteByte((score >> 16) & 0xFF);
    board.WriteByte((score >> 8) & 0xFF);
    board.WriteByte(score & 0xFF);
    for (int i = 0; i < 3; ++i)
        board.WriteByte(initials[i]);
    EXPECT_EQ(board.ReadByte(), 0x55);
}

TEST(KovixSoundBoard, HighScoreTableThroughTheProtocol)
{
    KovixSoundBoard board = MadeBoard();
    board.WriteByte(16);
    // The read-out is 40 data bytes and a closing 0x55. At five bytes an entry that covers eight
    // entries, although the table holds 15.
    std::vector<int> empty = Reads(board, 41);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(empty[i], 0) << i;
    EXPECT_EQ(empty[40], 0x55);

    SendScore(board, 0x001234, "ABC");
    SendScore(board, 0x0A0B0C, "XYZ");
    SendScore(board, 0x001234, "DEF");  // equal to a stored one: goes after it
    EXPECT_EQ(board.TableEntry(0, 0).score, 0x0A0B0Cu);
    EXPECT_EQ(board.TableEntry(0, 1).initials[0], 'A');
    EXPECT_EQ(board.TableEntry(0, 2).initials[0], 'D');
    // One (3, 15) entry per new score after the (3, 16) of the first read-out; the score
    // bytes are parameters.
    EXPECT_EQ(Entries(board), (std::vector<int32_t>{E(3, 16), E(3, 15), E(3, 15), E(3, 15)}));

    board.WriteByte(16);
    // Each entry is sent as the low 16 bits of the score and the initials, so 0x0A0B0C arrives as
    // 0x0B, 0x0C although the table stores it whole.
    std::vector<int> sent = Reads(board, 15);
    EXPECT_EQ(sent, (std::vector<int>{0x0B, 0x0C, 'X', 'Y', 'Z', 0x12, 0x34, 'A', 'B', 'C', 0x12, 0x34, 'D', 'E', 'F'}));
}

TEST(KovixSoundBoard, FullTableKeepsTheBestFifteen)
{
    KovixSoundBoard board = MadeBoard();
    // Scores arrive in rising order, so each goes in at the top and pushes the others down, ending
    // with 1500 at entry 0 and 100 at entry 14.
    for (uint32_t i = 1; i <= 15; ++i)
        board.InsertHighScore(0, {i * 100, {'A', 'A', 'A'}});
    EXPECT_EQ(board.TableEntry(0, 14).score, 100u);
    board.InsertHighScore(0, {100, {'B', 'B', 'B'}});  // equal to the lowest: not kept
    EXPECT_EQ(board.TableEntry(0, 14).initials[0], 'A');
    board.InsertHighScore(0, {50, {'B', 'B', 'B'}});  // lower than all: not kept
    EXPECT_EQ(board.TableEntry(0, 14).score, 100u);
    board.InsertHighScore(0, {1550, {'C', 'C', 'C'}});  // the best: the lowest drops
    EXPECT_EQ(board.TableEntry(0, 0).score, 1550u);
    EXPECT_EQ(board.TableEntry(0, 14).score, 200u);
    EXPECT_EQ(board.TableEntry(0, 15).score, 0u) << "entry 15 lies outside the table";
    // Tables beyond the configured count are refused.
    board.InsertHighScore(2, {999, {'D', 'D', 'D'}});
    EXPECT_EQ(board.TableEntry(2, 0).score, 0u);
    // A negative index has no entry to compare; the call only has to return.
    board.InsertHighScore(-1, {999, {'D', 'D', 'D'}});
}

TEST(KovixSoundBoard, ConfigureTablesKeepsCountsInsideTheStorage)
{
    KovixSoundBoard board;
    board.ConfigureTables(9, 100);
    EXPECT_EQ(board.tableCount, 4);
    EXPECT_EQ(board.entriesPerTable, 30);
    // Uses the last table and more scores than it can hold: of 1 to 40 the best 30 stay, so entry
    // 29 holds 40 - 29 = 11.
    for (uint32_t i = 1; i <= 40; ++i)
        board.InsertHighScore(3, {i, {'A', 'A', 'A'}});
    EXPECT_EQ(board.TableEntry(3, 0).score, 40u);
    EXPECT_EQ(board.TableEntry(3, 29).score, 11u);
}
} // namespace
