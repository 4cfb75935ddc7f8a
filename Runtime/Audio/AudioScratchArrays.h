#pragma once
// The managed float arrays that script clips' readers (array 0, room for 4096 floats) and script
// filters (array 1, the kit's DSP buffer length times the larger of its output and input channel
// counts) fill. A managed array's length cannot be changed under a moving collector, so each
// array keeps one pinned array per length asked for; the holder frees their handles when it goes.

#include <mutex>
#include <vector>

#include "Platform/Audio/AudioKit.h"
#include "Runtime/Mono/ScriptingTypes.h"

class AudioScratchArrays
{
public:
    static constexpr int kScriptClipArray = 0;
    static constexpr int kScriptFilterArray = 1;
    static constexpr int kScriptClipArraySize = 4096;

    // Reads the DSP buffer length and the software format from the system for array 1.
    explicit AudioScratchArrays(AudioKit::System system);
    ~AudioScratchArrays();
    AudioScratchArrays(const AudioScratchArrays&) = delete;
    AudioScratchArrays& operator=(const AudioScratchArrays&) = delete;

    // A pinned "System.Single" array of exactly count elements; null for a count of 0 or less or
    // beyond the array's size, or without a scripting runtime.
    MonoArray* GetArray(int index, int count);
    int GetSize(int index) const { return (index == 0 || index == 1) ? m_Size[index] : 0; }
    // Distinct lengths pinned so far.
    int GetPinnedCount(int index) const;

private:
    struct Pinned
    {
        int length;
        unsigned handle;
        MonoArray* array;
    };
    mutable std::mutex m_Mutex;
    std::vector<Pinned> m_Arrays[2];
    int m_Size[2] = {kScriptClipArraySize, 0};
};
