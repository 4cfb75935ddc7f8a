#pragma once
// The objects behind the mixer's handles. Everything here is guarded by the mixer's lock except
// the fields marked "mixer only", which the mixing thread alone touches (outside the lock).

#include <cstdint>
#include <memory>

#include "Platform/Audio/AudioKit.h"
#include "Platform/Audio/Decoding/SoundDecoder.h"
#include "Platform/Audio/DecodeCursor.h"
#include "Platform/Audio/Effects/EffectUnit.h"
#include "Platform/Audio/KitMemory.h"

namespace AudioKit
{
struct GroupObject;

enum class SoundKind
{
    Sample,           // frames kept in their format
    CompressedSample, // bytes kept; each channel decodes its own
    Stream,           // one decoder, one channel at a time
    UserStream,       // the caller's read callback, one channel at a time
};

struct SoundObject : KitObject
{
    ~SoundObject();
    Sound self;
    SoundKind kind = SoundKind::Sample;
    unsigned mode = 0;
    DecodedFormat format;
    void* data = nullptr; // sample frames or compressed bytes (memory type 4)
    size_t dataBytes = 0;
    void* userData = nullptr;
    std::unique_ptr<SoundDecoder> decoder; // streams
    DecodeCursor* cursor = nullptr;        // streams: the one cursor over the decoder
    Channel streamChannel;                 // the channel playing a stream
    bool released = false;
    bool building = false; // createSound is still filling it in: not playable yet
};

struct DSPObject : KitObject
{
    ~DSPObject() { delete effect; }
    DSP self;
    int type = 0;
    DSPReadCallback read = nullptr;
    void* userData = nullptr;
    bool bypass = false;
    bool active = true;
    float parameters[kEffectParameterCount] = {};
    GroupObject* group = nullptr;
    KitFloats output; // the unit's output of one block (memory type 8)
    EffectUnit* effect = nullptr; // a built-in type's processing (its state: mixer only)
    bool released = false;
};

struct GroupObject : KitObject
{
    ChannelGroup self;
    char name[64] = {};
    float volume = 1.0f;
    GroupObject* parent = nullptr;
    KitVector<GroupObject*> children;
    KitVector<DSPObject*> units;
    KitFloats buffer; // the group's sum of one block (memory type 8)
    int planIndex = -1;
    bool released = false;
};

struct ReverbObject : KitObject
{
    Reverb self;
    ReverbProperties properties;
    Vector position{0, 0, 0};
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    bool active = true;
};

struct ChannelSlot
{
    uint32_t generation = 1;
    bool inUse = false;
    SoundObject* sound = nullptr;
    DSPObject* playedDSP = nullptr;
    DecodeCursor* cursor = nullptr;            // compressed samples: this channel's own
    std::unique_ptr<SoundDecoder> ownDecoder;  // compressed samples
    GroupObject* group = nullptr;
    uint64_t playOrder = 0;
    void* userData = nullptr;

    bool paused = false;
    bool mute = false;
    bool loop = false;
    bool is3D = false;
    bool customRolloff = false;
    float volume = 1.0f;
    float frequency = 44100.0f;
    float pan = 0.0f;
    int priority = 128;
    unsigned mode = 0;
    double position = 0.0;
    uint32_t positionVersion = 0;
    bool hasDelayStart = false, hasDelayEnd = false;
    uint64_t delayStart = 0, delayEnd = 0;

    Vector position3D{0, 0, 0};
    Vector velocity3D{0, 0, 0};
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float coneInside = 360.0f, coneOutside = 360.0f, coneOutsideVolume = 1.0f;
    Vector coneOrientation{0, 0, 1};
    float dopplerLevel = 1.0f;
    float panLevel = 1.0f;
    float spread = 0.0f;
    ReverbChannelProperties reverb;
};

// Generation-checked slots for sounds, groups, units and reverbs.
template <class T>
class SlotTable
{
public:
    ~SlotTable() { Clear(); }
    uint32_t Add(T* object, uint32_t& generation)
    {
        uint32_t index;
        if (!m_Free.empty())
        {
            index = m_Free.back();
            m_Free.pop_back();
        }
        else
        {
            index = static_cast<uint32_t>(m_Objects.size());
            m_Objects.push_back(nullptr);
            m_Generations.push_back(1);
        }
        m_Objects[index] = object;
        generation = m_Generations[index];
        return index;
    }
    T* Get(const Handle& handle) const
    {
        if (handle.index() >= m_Objects.size() || m_Generations[handle.index()] != handle.generation())
            return nullptr;
        return m_Objects[handle.index()];
    }
    void Set(uint32_t index, T* object) { m_Objects[index] = object; }
    // Forgets the slot (the caller retires or frees the object).
    void Remove(uint32_t index)
    {
        m_Objects[index] = nullptr;
        ++m_Generations[index];
        m_Free.push_back(index);
    }
    template <class F>
    void ForEach(F f) const
    {
        for (T* object : m_Objects)
            if (object)
                f(object);
    }
    void Clear()
    {
        for (size_t i = 0; i < m_Objects.size(); ++i)
            if (m_Objects[i])
            {
                delete m_Objects[i];
                Remove(static_cast<uint32_t>(i));
            }
    }

private:
    KitVector<T*> m_Objects;
    KitVector<uint32_t> m_Generations;
    KitVector<uint32_t> m_Free;
};
} // namespace AudioKit
