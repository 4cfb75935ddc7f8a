/*
 * Checks the replies, the list entries and the order of owner calls of the sound latch.
 * RecordingOwner reads the reply inside the delivery callback, so one reset or request runs the
 * whole exchange before the call returns. Entry builds the expected packed values, and Entries
 * looks at the list without emptying it. Tests that need no notifications leave the owner unset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Assets/Editor/EmulationCode/Code/Chips/SoundLatch/SoundCommandLatch.h"

namespace
{
// Records the notifications in order, as the board would see them.
class RecordingOwner : public SoundCommandLatchOwner
{
public:
    explicit RecordingOwner(SoundCommandLatch& l) : latch(l) {}
    void DeliverSoundResponse() override
    {
        events.push_back("deliver");
        // Reading here makes the latch call SetSoundResponsePending(0) in the middle of the
        // delivery, which is why "pending 0" follows "deliver".
        responses.push_back(latch.ReadResponse());
    }
    void SetSoundResponsePending(int pending) override { events.push_back(pending ? "pending 1" : "pending 0"); }

    SoundCommandLatch& latch;
    std::vector<std::string> events;
    std::vector<int> responses;
};

// Packs the kind above the low 16 bits: Entry(3, 61) is 3 * 65536 + 61 = 196669. Kind 3 is a start
// and 13 a replay by command 65.
int32_t Entry(int kind, int command)
{
    return (kind << 16) | command;
}

std::vector<int32_t> Entries(const SoundCommandLatch& latch)
{
    std::vector<int32_t> out;
    for (int i = 0; i < latch.playedSounds.Count(); ++i)
        out.push_back(latch.playedSounds.At(i));
    return out;
}

TEST(SoundCommandLatch, AnswersFFBeforeAnyCommandAndAfterAReset)
{
    SoundCommandLatch latch;
    EXPECT_EQ(latch.ReadResponse(), 0xFF);
    latch.WriteCommand(20);
    EXPECT_EQ(latch.ReadResponse(), 0xAA);
    latch.SetResetLine(1);
    EXPECT_EQ(latch.ReadResponse(), 0xFF);
    // Moves the reply away from 0xFF, so a second reset would show in the next read.
    latch.WriteCommand(20);
    latch.SetResetLine(1);  // unchanged line: nothing happens
    EXPECT_EQ(latch.ReadResponse(), 0xAA);
}

TEST(SoundCommandLatch, ResetWithAnOwnerDeliversTheFFAnswer)
{
    SoundCommandLatch latch;
    RecordingOwner owner(latch);
    latch.SetOwner(&owner);
    latch.WriteCommand(9);
    latch.SetResetLine(1);
    ASSERT_EQ(owner.events.size(), 3u);
    EXPECT_EQ(owner.events[0], "pending 1");
    EXPECT_EQ(owner.events[1], "deliver");
    EXPECT_EQ(owner.events[2], "pending 0");  // the board's read clears it
    ASSERT_EQ(owner.responses.size(), 1u);
    EXPECT_EQ(owner.responses[0], 0xFF);
    latch.SetResetLine(0);
    EXPECT_EQ(owner.events.size(), 3u) << "lowering the line notifies nobody";
}

TEST(SoundCommandLatch, LoopReplayAndOrdinaryCommands)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> commands;
        std::vector<int32_t> expected;
    };
    // A replay uses up the remembered loop, so the second 65 of the first case adds nothing.
    const Case cases[] = {
        {"61 then 65 twice", {61, 65, 65}, {Entry(3, 61), Entry(13, 61)}},
        {"60 is not remembered", {60, 65}, {Entry(3, 60)}},
        {"59 and 66 loop but are not replayed", {59, 65, 66, 65}, {Entry(3, 59), Entry(3, 66)}},
        {"a later loop replaces the remembered one", {61, 64, 65}, {Entry(3, 61), Entry(3, 64), Entry(13, 64)}},
        {"3 and 7 never reach the list", {3, 7, 0, 255}, {Entry(3, 0), Entry(3, 255)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SoundCommandLatch latch;
        for (uint8_t command : c.commands)
            latch.WriteCommand(command);
        EXPECT_EQ(Entries(latch), c.expected);
    }
}

TEST(SoundCommandLatch, CoinCountersSaturateAndClearOnTheirAnswer)
{
    SoundCommandLatch latch;
    // The fourth coin is lost at the limit of 3, which leaves 0xC0 in bits 6-7; two coins on
    // counter 0 add 0x02.
    for (int i = 0; i < 4; ++i)
        latch.AddCoin(1, 3);
    latch.AddCoin(2, 0);
    latch.AddCoin(1, 7);  // no such counter
    EXPECT_EQ(latch.coinCounters, 0xC2);
    latch.WriteCommand(3);
    EXPECT_EQ(latch.ReadResponse(), 0xC2);
    latch.WriteCommand(3);
    EXPECT_EQ(latch.ReadResponse(), 0x00);
    latch.WriteCommand(7);
    EXPECT_EQ(latch.ReadResponse(), 0x00);
}

TEST(SoundCommandLatch, AnswerRequestsNotifyTheOwner)
{
    SoundCommandLatch latch;
    RecordingOwner owner(latch);
    latch.SetOwner(&owner);
    latch.AddCoin(1, 1);
    latch.WriteCommand(3);
    latch.WriteCommand(7);
    // One coin on counter 1 sits in bits 2-3, hence 0x04; command 7 answers 0.
    EXPECT_EQ(owner.responses, (std::vector<int>{0x04, 0x00}));
    EXPECT_EQ(latch.playedSounds.Count(), 0);
}

TEST(SoundCommandLatch, WithoutAnOwnerRequestsChangeOnlyTheLastCommand)
{
    SoundCommandLatch latch;
    latch.AddCoin(1, 0);
    latch.WriteCommand(3);
    EXPECT_EQ(latch.lastCommand, 3);
    // With no owner nobody reads the reply, and only a read clears the coins.
    EXPECT_EQ(latch.coinCounters, 1);
    EXPECT_EQ(latch.playedSounds.Count(), 0);
}

TEST(SoundCommandLatch, TakePlayedSoundsCopiesAndEmpties)
{
    SoundCommandLatch latch;
    // Starting at 10 avoids commands 3 and 7, which add no entry. Command 65 comes right after
    // loop 64 and replays it, so each command adds one entry and slot 63 holds command 73.
    for (int i = 0; i < 70; ++i)
        latch.WriteCommand(uint8_t(i + 10));  // six past the capacity are dropped
    int32_t out[80];
    for (int32_t& v : out)
        v = 12345;
    latch.TakePlayedSounds(out, 80);
    EXPECT_EQ(out[0], Entry(3, 10));
    EXPECT_EQ(out[63], Entry(3, 73));
    EXPECT_EQ(out[64], 12345) << "never more than 64 slots";
    EXPECT_EQ(latch.playedSounds.Count(), 0);

    latch.WriteCommand(1);
    // The list holds one entry; the zero fill shows that the copy itself writes -1 into the unused
    // slot.
    int32_t two[2] = {0, 0};
    latch.TakePlayedSounds(two, 2);
    EXPECT_EQ(two[0], Entry(3, 1));
    EXPECT_EQ(two[1], -1);
}
}  // namespace
