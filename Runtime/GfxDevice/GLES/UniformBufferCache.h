#pragma once
// The constant buffers of uniform blocks an ES 3.0 device keeps: one GL buffer and a CPU copy per
// (property name, size), its store made once at that size, written only when a value changed and
// bound only when a binding point's buffer changed.

#include <cstdint>
#include <vector>

class UniformBufferCache
{
public:
    UniformBufferCache();
    ~UniformBufferCache();
    UniformBufferCache(const UniformBufferCache&) = delete;
    UniformBufferCache& operator=(const UniformBufferCache&) = delete;

    // size must be below 65536 (it shares the key with the name); larger sizes are refused.
    void Register(int nameIdentifier, int size);
    int FindEntry(int nameIdentifier, int bindingPoint, int size);
    void SetConstant(int index, int offset, const void* data, int byteCount);
    void ResetBindings();
    void Apply();
    void Clear();
    // After a context loss: each block gets a new buffer in the current context (the old names are not
    // deleted), its bytes uploaded again at the next Apply.
    void RecreateBuffers();

    struct Entry
    {
        uint8_t* copy;
        uint32_t buffer;
        int16_t bindingPoint;
        uint8_t dirty;
    };
    static constexpr int kBindingPointCount = 16;
    static constexpr uint32_t kMemoryTag = 0xB0000000u;

    const std::vector<Entry>& Entries() const { return entries; }

private:
    std::vector<uint32_t> keys;
    std::vector<Entry> entries;
    uint32_t bound[kBindingPointCount];
};
