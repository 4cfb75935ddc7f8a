#pragma once

// The fixture the 6809 bitmap board tests share: a freshly initialised board, and the sound
// board's port (port B of PIA 1, whose data register is at `kSoundData`, control at +1).

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

template <class Board, uint32_t kSoundData>
class M6809BitmapBoardTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(board.Initialize(), 1); }
    // PIA 1 port B as outputs, data selected: the sound-board port.
    void OpenSoundPort()
    {
        board.Write8(kSoundData + 1, 0x00);
        board.Write8(kSoundData, 0xFF);
        board.Write8(kSoundData + 1, 0x04);
    }
    void Sound(std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            board.Write8(kSoundData, b);
    }
    // The played-sound entries since the last call.
    std::vector<int32_t> Sounds()
    {
        std::vector<int32_t> out;
        for (int i = 0; i < board.playedSounds.Count(); ++i)
            out.push_back(board.playedSounds.At(i));
        board.playedSounds.Clear();
        return out;
    }
    static int32_t Entry(int kind, int command) { return kind << 16 | command; }

    Board board;
};
