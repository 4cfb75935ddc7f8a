/*
 * Hands out pinned managed float arrays, keyed by array index and exact length. The constructor
 * fixes the upper size of the filter array, GetArray finds or creates an entry under the mutex,
 * and the destructor frees the handles. A returned pointer is therefore good only while this
 * object lives.
 */
#include "Runtime/Audio/AudioScratchArrays.h"

#include <algorithm>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjects.h"

AudioScratchArrays::AudioScratchArrays(AudioKit::System system)
{
    unsigned bufferLength = 0;
    int buffers = 0;
    system.getDSPBufferSize(&bufferLength, &buffers);
    int outputChannels = 0, inputChannels = 0;
    system.getSoftwareFormat(nullptr, nullptr, &outputChannels, &inputChannels, nullptr, nullptr);
    const long long size = (long long)bufferLength * std::max(outputChannels, inputChannels);
    // The product is formed in 64 bits, so a large buffer cannot wrap. A length of 1024 with 2
    // outputs and 1 input gives 2048; a result outside the int range gives 0, and GetArray then
    // refuses every count for this array.
    m_Size[kScriptFilterArray] = size > 0 && size <= 0x7FFFFFFF ? (int)size : 0;
}

AudioScratchArrays::~AudioScratchArrays()
{
    for (std::vector<Pinned>& arrays : m_Arrays)
    {
        for (const Pinned& pinned : arrays)
            ScriptingGCHandleFree(pinned.handle);
    }
}

MonoArray* AudioScratchArrays::GetArray(int index, int count)
{
    // The index test must come first, because it guards the read of m_Size[index].
    if ((index != 0 && index != 1) || count <= 0 || count > m_Size[index] || !mono_get_root_domain())
        return nullptr;
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const Pinned& pinned : m_Arrays[index])
    {
        if (pinned.length == count)
            return pinned.array;
    }
    MonoArray* array = ScriptingArrayNew(mono_get_single_class(), count);
    if (!array)
        return nullptr;
    // Pinned: the array neither moves nor goes while the holder keeps its handle.
    const unsigned handle = ScriptingGCHandleNew(reinterpret_cast<MonoObject*>(array));
    m_Arrays[index].push_back({count, handle, array});
    return array;
}

int AudioScratchArrays::GetPinnedCount(int index) const
{
    if (index != 0 && index != 1)
        return 0;
    std::lock_guard<std::mutex> lock(m_Mutex);
    return (int)m_Arrays[index].size();
}
