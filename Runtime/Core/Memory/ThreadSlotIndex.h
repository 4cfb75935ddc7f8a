#pragma once
// A small index per live thread, handed out on first use and given back when the thread ends, so
// that lock-free books and ownership marks can tell the threads apart with plain stores.

#include <cstdint>

namespace ThreadSlotDetail
{
// Indices run from 0 to one below this.
constexpr int kThreadSlots = 128;
// Both are read on every allocation and free. The engine's code is linked into executables only,
// so their thread-local storage sits at a fixed offset from the thread pointer: one load each.
// The calling thread's slot index: -2 before its first use, -1 when it has none.
[[gnu::tls_model("local-exec")]] extern constinit thread_local int t_SlotIndex;
// The ownership mark of the calling thread (its index plus one), or kNoMarkTag while it has no
// slot: a value no mark ever holds, so that comparing a mark with it needs no other test.
constexpr uint8_t kNoMarkTag = 0xfe;
[[gnu::tls_model("local-exec")]] extern constinit thread_local uint8_t t_MarkTag;
int AssignSlotIndex();

// The calling thread's index, or -1 when it has none (more threads than slots, or it is ending).
inline int CurrentSlotIndex()
{
    const int index = t_SlotIndex;
    if (__builtin_expect(index >= 0, 1))
        return index;
    return AssignSlotIndex();
}
} // namespace ThreadSlotDetail
