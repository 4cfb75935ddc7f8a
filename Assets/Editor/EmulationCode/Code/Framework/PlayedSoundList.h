#pragma once
// The sound commands a machine reported since the list was last cleared, for the front-end to play.

#include <cstdint>

// kind << 16 | command (command as unsigned 16 bits); -1 marks an empty slot.
using PlayedSoundEntry = int32_t;

enum PlayedSoundKind
{
    kPlayedSoundPerGame0 = 0,
    kPlayedSoundStart = 3,
    kPlayedSoundPerGame4 = 4,
    kPlayedSoundStop = 10,
    kPlayedSoundSecondStart = 13,
    kPlayedSoundGroup = 14,
    kPlayedSoundPerGame15 = 15,
    kPlayedSoundEndAll = 16,
};

class PlayedSoundList
{
public:
    static constexpr int kCapacity = 64;
    static constexpr PlayedSoundEntry kEmpty = -1;

    PlayedSoundList() { Clear(); }

    void Clear();
    // Stores the entry in the first empty slot; dropped when all 64 are taken.
    void Add(int kind, int command);
    // Copies the first min(max, 64) slots, empty ones included, so the caller sees -1 after the last entry.
    // max < 1 copies nothing.
    void CopyTo(int32_t* out, int max) const;

    int Count() const;
    PlayedSoundEntry At(int slot) const { return entries[slot]; }

private:
    PlayedSoundEntry entries[kCapacity];
};

static_assert(sizeof(PlayedSoundList) == 256, "the played-sound list is 64 int32 entries");

// A machine's list across its frames: each frame starts it afresh, except after frames an entry point
// runs inside one engine frame (a coin, a start): their sounds stay, and the next frame adds its own
// after them, so that the front-end's next collection has them all.
class FramePlayedSoundList : public PlayedSoundList
{
public:
    // At the start of each machine frame, in place of Clear.
    void BeginFrame();

    // Held by an entry point around the frames it runs: the first frame starts from an empty list
    // (what the list held before was the last frame's, already collected or dropped), the rest add to
    // it, and the next frame after the entry point keeps it too.
    class Keep
    {
    public:
        explicit Keep(FramePlayedSoundList& list);
        ~Keep();
        Keep(const Keep&) = delete;
        Keep& operator=(const Keep&) = delete;

    private:
        FramePlayedSoundList& m_List;
    };

private:
    int m_Keeps = 0;
    bool m_Carried = false;
};

