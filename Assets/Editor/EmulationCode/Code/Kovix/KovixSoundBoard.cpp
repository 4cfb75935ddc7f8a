/*
 * Answers the game's command bytes and records them as sound events, with high scores and steering
 * kept on the side. WriteByte either starts a command or takes an argument for the current one,
 * and ReadByte returns the reply; both are steered by the shared command, phase and index. Phase 0
 * means nothing has been read yet, phase 1 that the acknowledgement was read and arguments may
 * follow, and phase 2 or more that the arguments are complete or the reply is under way.
 */
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixSoundBoard.h"

#include <cstring>
#include <initializer_list>

namespace
{
// Command bytes with a protocol meaning.
constexpr int kCmdStatus = 9;
constexpr int kCmdArgument = 10;
constexpr int kCmdSettings = 11;
constexpr int kCmdNewHighScore = 15;
constexpr int kCmdSendHighScores = 16;
constexpr int kCmdOneByteA = 21;
constexpr int kCmdSteering = 22;
constexpr int kCmdOneByteB = 24;
constexpr int kCmdOneByteC = 25;
constexpr int kCmdProbe = 27;
constexpr int kCmdTwoBytes = 28;
// Lies outside the byte range, so no written byte can select this state.
constexpr int kReset = 0xFFFF;

constexpr uint8_t kAck = 0xAA;
constexpr uint8_t kDone = 0x55;
constexpr int kEntriesSent = 8;  // command 16 sends the first 8 entries of table 0

bool IsOneOf(int byte, std::initializer_list<int> list)
{
    for (int v : list)
        if (v == byte)
            return true;
    return false;
}
} // namespace

// Drops whatever the previous command had left unfinished. Command bytes with a protocol meaning,
// such as 10, reach the last branch and are recorded as started sounds too.
void KovixSoundBoard::StartCommand(int byte)
{
    command = byte;
    phase = 0;
    index = 0;
    // Each command byte is one entry (two for 0x86, fifteen for 0x35) for the front-end.
    if (byte == 0)
        playedSounds.Add(kPlayedSoundEndAll, 0);
    else if (byte == 0x23 || byte == 0x24 || byte == 0x83 || (byte >= 0x8A && byte <= 0x8F) ||
             (byte >= 0x91 && byte <= 0x93) || byte == 0x95 || byte == 0x97)
        playedSounds.Add(kPlayedSoundGroup, byte);
    else if (byte == 0x26 || byte == 0x27 || (byte >= 0x2A && byte <= 0x34) || byte == 0x3A)
        playedSounds.Add(kPlayedSoundPerGame4, byte);
    else if (byte == 0x35)
    {
        for (int n = 0x26; n <= 0x34; ++n)
            playedSounds.Add(kPlayedSoundStop, n);
    }
    else if (IsOneOf(byte, {0x37, 0x39, 0x51, 0x55, 0x5C, 0x5F, 0x65, 0x67, 0x69, 0x6D}))
        playedSounds.Add(kPlayedSoundStop, byte - 1);
    else if (byte == 0x3B || byte == 0x4D || byte == 0x62)
        playedSounds.Add(kPlayedSoundSecondStart, byte - 1);
    else if (byte == 0x85)
        playedSounds.Add(kPlayedSoundStart, 0x84);
    else if (byte == 0x86)
    {
        playedSounds.Add(kPlayedSoundStop, 0x84);
        playedSounds.Add(kPlayedSoundStop, 0x85);
    }
    else if (byte == 0x94 || byte == 0x96 || byte == 0x98)
        playedSounds.Add(kPlayedSoundPerGame15, byte - 1);
    else
        playedSounds.Add(kPlayedSoundStart, byte);
}

void KovixSoundBoard::WriteByte(int byte)
{
    byte &= 0xFF;
    // Arguments count only after the program has read the acknowledgement, which moves phase from
    // 0 to 1. In any other phase, or for a command without arguments, the byte starts a new
    // command.
    if (phase == 1)
    {
        switch (command)
        {
        case kCmdArgument:
            argument = static_cast<uint8_t>(byte);
            phase = 2;
            return;
        case kCmdNewHighScore:
            // The score arrives high byte first: 0x01, 0x86, 0xA0 makes 100000. The sixth byte
            // completes the entry and stores it.
            switch (index++)
            {
            case 0: pendingEntry.score = static_cast<uint32_t>(byte) << 16; break;
            case 1: pendingEntry.score |= static_cast<uint32_t>(byte) << 8; break;
            case 2: pendingEntry.score |= static_cast<uint32_t>(byte); break;
            case 3: pendingEntry.initials[0] = static_cast<uint8_t>(byte); break;
            case 4: pendingEntry.initials[1] = static_cast<uint8_t>(byte); break;
            default:
                pendingEntry.initials[2] = static_cast<uint8_t>(byte);
                InsertHighScore(0, pendingEntry);
                phase = 2;
                break;
            }
            return;
        case kCmdOneByteA:
        case kCmdOneByteB:
        case kCmdOneByteC:
            phase = 2;
            return;
        case kCmdTwoBytes:
            if (index++ >= 1)
                phase = 2;
            return;
        default:
            break;
        }
    }
    StartCommand(byte);
}

uint8_t KovixSoundBoard::ReadByte()
{
    const int p = phase;
    switch (command)
    {
    case kReset:
        return 0xFF;
    case kCmdStatus:
        ++phase;
        return p == 0 ? 0x00 : kDone;
    case kCmdArgument:
        ++phase;
        if (p == 0)
            return kAck;
        if (p == 2)
            return (argument & 0x80) ? 1 : 0xC0;
        return kDone;
    // Replies with five bytes, then 0x55. After SetSettings(7) and an argument of 0x10 they are
    // 0x10, 0, 8, 7, 0.
    case kCmdSettings:
        ++phase;
        switch (p)
        {
        case 0: return argument;
        case 1: return settingB;
        case 2: return 8;
        case 3: return settingA;
        case 4: phase = 6; return settingB;
        default: return kDone;
        }
    case kCmdNewHighScore:
    case kCmdOneByteA:
    case kCmdOneByteB:
    case kCmdOneByteC:
    case kCmdTwoBytes:
        ++phase;
        return p == 0 ? kAck : kDone;
    case kCmdSendHighScores:
    {
        if (p == 0)
        {
            // Phase skips 1, so a write during the transfer begins a new command. Each entry gives
            // five bytes, the low 16 score bits high byte first and then the initials; after 8
            // entries, 40 bytes, reads return 0x55.
            entryCounter = 0;
            phase = 2;
        }
        if (entryCounter >= kEntriesSent || index > 4)
            return kDone;
        HighScoreEntry e = TableEntry(0, entryCounter);
        switch (index++)
        {
        case 0: return static_cast<uint8_t>(e.score >> 8);
        case 1: return static_cast<uint8_t>(e.score);
        case 2: return e.initials[0];
        case 3: return e.initials[1];
        default:
            ++entryCounter;
            index = 0;
            return e.initials[2];
        }
    }
    case kCmdSteering:
        ++phase;
        if (p == 0)
        {
            // Cleared on reading so that the same movement is not reported twice.
            uint8_t value = steeringAccumulator;
            steeringAccumulator = 0;
            return value;
        }
        return p == 1 ? steeringHigh : kDone;
    case kCmdProbe:
        ++phase;
        switch (p)
        {
        case 0: return 0x00;
        case 1: return 0xFE;
        case 2: return 0x00;
        default: return kDone;
        }
    default:
        return kAck;
    }
}

// Movement adds up modulo 256 until it is read, while the high byte is that of the latest value.
// From 0, a value of -3 leaves 0xFD and 0xFF.
void KovixSoundBoard::UpdateSteering(int value)
{
    steeringHigh = static_cast<uint8_t>(value >> 8);
    steeringAccumulator = static_cast<uint8_t>(steeringAccumulator + value);
}

void KovixSoundBoard::ConfigureTables(int count, int entries)
{
    // Keep the tables inside their storage whatever the counts asked for.
    tableCount = count < 0 ? 0 : (count > kMaxTables ? kMaxTables : count);
    // 240 / 8 allows 30 entries per table.
    const int maxEntries = kTableBytes / kEntryBytes;
    entriesPerTable = entries < 0 ? 0 : (entries > maxEntries ? maxEntries : entries);
    memset(tables, 0, sizeof(tables));
}

void KovixSoundBoard::SetSettings(int value)
{
    settingA = static_cast<uint8_t>(value);
    settingB = 0;
}

// Checks against the storage, not the configured counts; an index outside it gives an all-zero
// entry. Scores are stored low byte first.
KovixSoundBoard::HighScoreEntry KovixSoundBoard::TableEntry(int table, int entry) const
{
    HighScoreEntry e = {};
    if (table < 0 || table >= kMaxTables || entry < 0 || entry >= kTableBytes / kEntryBytes)
        return e;
    const uint8_t* p = tables + table * kTableBytes + entry * kEntryBytes;
    e.score = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
              static_cast<uint32_t>(p[3]) << 24;
    memcpy(e.initials, p + 4, 3);
    return e;
}

void KovixSoundBoard::InsertHighScore(int table, const HighScoreEntry& entry)
{
    if (table < 0 || table >= tableCount)
        return;
    const int n = entriesPerTable;
    int position = -1;
    for (int i = 0; i < n; ++i)
    {
        // Strictly lower, so a tie ranks below the older entry, and a score of 0 never gets in.
        if (TableEntry(table, i).score < entry.score)
        {
            position = i;
            break;
        }
    }
    if (position < 0)
        return;
    uint8_t* base = tables + table * kTableBytes;
    // The last entry falls off. With 15 entries and position 3, 11 entries (88 bytes) move down;
    // at position 14 nothing moves. The ranges overlap, hence memmove.
    memmove(base + (position + 1) * kEntryBytes, base + position * kEntryBytes,
            static_cast<size_t>(n - 1 - position) * kEntryBytes);
    uint8_t* p = base + position * kEntryBytes;
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(entry.score >> (8 * i));
    memcpy(p + 4, entry.initials, 3);
    p[7] = 0;
}
