// Sounds: creation from memory, a file range, the caller's file callbacks or a user read callback,
// as a sample, a compressed sample or a stream; and the sound's own operations.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Audio/MixerKit.h"
#include "Platform/Audio/SampleFormat.h"
#include "Platform/Audio/StreamByteSources.h"
#include "Platform/Audio/UserPcmDecoder.h"
#include "Platform/Audio/Utf16.h"

namespace AudioKit
{
SoundObject::~SoundObject()
{
    delete cursor;
    if (data)
        KitFree(data, MEMORY_SAMPLEDATA, "sample data");
}

namespace
{
constexpr uint64_t kMaxSampleBytes = 0xFFFFFFFFull;
constexpr unsigned kDefaultPieceFrames = 1024;
// The first block a decoded sample gets when its header gives its length: a header may claim up to
// the kit's 4 GiB from a few bytes, so the block grows with the frames decoded, never past the claim.
constexpr uint64_t kFirstDecodedFrames = 1u << 20;

bool ValidPcmNumbers(int format, int channels, int frequency)
{
    return format >= SOUND_FORMAT_PCM8 && format <= SOUND_FORMAT_PCMFLOAT && channels >= 1 && channels <= 8 &&
           frequency >= 1 && frequency <= 768000;
}

// Everything createSound needs to know, read under the lock.
struct CreationPlan
{
    SoundKind kind;
    bool user, memory, callbacks, raw;
    unsigned streamBufferBytes;
};

// Reads the whole of a source into kit memory (a compressed sample keeps its bytes).
int ReadAllBytes(ByteSource& source, void*& data, size_t& size)
{
    uint64_t known = 0;
    size_t capacity = source.Length(known) ? size_t(known) : 65536;
    if (capacity == 0 || capacity > kMaxSampleBytes)
        return capacity == 0 ? RESULT_FORMAT : RESULT_INVALID_PARAM;
    unsigned char* buffer = static_cast<unsigned char*>(KitAlloc(capacity, MEMORY_SAMPLEDATA, "compressed sample"));
    if (!buffer)
        return RESULT_MEMORY;
    size = 0;
    for (;;)
    {
        if (size == capacity)
        {
            if (capacity * 2 > kMaxSampleBytes)
            {
                KitFree(buffer, MEMORY_SAMPLEDATA, "compressed sample");
                return RESULT_INVALID_PARAM;
            }
            unsigned char* grown =
                static_cast<unsigned char*>(KitAlloc(capacity * 2, MEMORY_SAMPLEDATA, "compressed sample"));
            if (!grown)
            {
                KitFree(buffer, MEMORY_SAMPLEDATA, "compressed sample");
                return RESULT_MEMORY;
            }
            std::memcpy(grown, buffer, size);
            KitFree(buffer, MEMORY_SAMPLEDATA, "compressed sample");
            buffer = grown;
            capacity *= 2;
        }
        size_t got = 0;
        int result = source.Read(buffer + size, capacity - size, got);
        size += got;
        if (result == RESULT_FILE_EOF || (result == RESULT_OK && got == 0))
            break;
        if (result != RESULT_OK)
        {
            KitFree(buffer, MEMORY_SAMPLEDATA, "compressed sample");
            return result;
        }
    }
    if (size == 0)
    {
        KitFree(buffer, MEMORY_SAMPLEDATA, "compressed sample");
        return RESULT_FORMAT;
    }
    data = buffer;
    return RESULT_OK;
}

// Decodes a whole sample into its format's frames (memory type 4).
int DecodeSample(SoundDecoder& decoder, SoundObject& sound)
{
    const DecodedFormat& found = decoder.Format();
    int format = BytesPerSample(found.format) ? found.format : SOUND_FORMAT_PCMFLOAT;
    const unsigned frameBytes = BytesPerSample(format) * unsigned(found.channels);
    if (found.frames * frameBytes > kMaxSampleBytes)
        return RESULT_INVALID_PARAM;
    uint64_t capacity = found.frames ? std::min<uint64_t>(found.frames, kFirstDecodedFrames) : 65536;
    constexpr unsigned kChunk = 4096;
    KitFloats chunk;
    if (!chunk.Allocate(size_t(kChunk) * found.channels, MEMORY_NORMAL))
        return RESULT_MEMORY;
    unsigned char* data = static_cast<unsigned char*>(KitAlloc(size_t(capacity * frameBytes), MEMORY_SAMPLEDATA, "sample data"));
    if (!data)
        return RESULT_MEMORY;
    uint64_t frames = 0;
    int result = RESULT_OK;
    for (;;)
    {
        if (frames == capacity)
        {
            // A known length ends the sound there; an unknown one ends at the kit's limit.
            if ((found.frames && capacity >= found.frames) || capacity * 2 * frameBytes > kMaxSampleBytes)
                break;
            const uint64_t next = found.frames ? std::min<uint64_t>(capacity * 2, found.frames) : capacity * 2;
            unsigned char* grown =
                static_cast<unsigned char*>(KitAlloc(size_t(next * frameBytes), MEMORY_SAMPLEDATA, "sample data"));
            if (!grown)
            {
                result = RESULT_MEMORY;
                break;
            }
            std::memcpy(grown, data, size_t(frames * frameBytes));
            KitFree(data, MEMORY_SAMPLEDATA, "sample data");
            data = grown;
            capacity = next;
        }
        uint64_t got = 0;
        uint64_t wanted = std::min<uint64_t>(kChunk, capacity - frames);
        int read = decoder.Read(chunk.data(), wanted, got);
        got = std::min(got, wanted);
        FloatToSamples(chunk.data(), size_t(got) * found.channels, format, data + frames * frameBytes);
        frames += got;
        if (read == RESULT_FILE_EOF || (read == RESULT_OK && got == 0))
            break;
        if (read != RESULT_OK)
        {
            result = read;
            break;
        }
    }
    if (result == RESULT_OK && frames == 0)
        result = RESULT_FORMAT;
    if (result != RESULT_OK)
    {
        KitFree(data, MEMORY_SAMPLEDATA, "sample data");
        return result;
    }
    sound.data = data;
    sound.dataBytes = size_t(frames * frameBytes);
    sound.format = found;
    sound.format.format = format;
    sound.format.bits = int(BytesPerSample(format) * 8);
    sound.format.frames = frames;
    return RESULT_OK;
}

// The caller's PCM for a user sample, read whole on the calling thread in decode-buffer pieces.
int ReadUserSample(const CreateSoundExInfo& info, SoundObject& sound)
{
    const unsigned frameBytes = BytesPerSample(sound.format.format) * unsigned(sound.format.channels);
    sound.dataBytes = size_t(sound.format.frames * frameBytes);
    sound.data = KitAlloc(sound.dataBytes, MEMORY_SAMPLEDATA, "sample data");
    if (!sound.data)
        return RESULT_MEMORY;
    std::memset(sound.data, 0, sound.dataBytes);
    const unsigned piece = info.decodeBufferSize ? info.decodeBufferSize : kDefaultPieceFrames;
    for (uint64_t frame = 0; frame < sound.format.frames && info.pcmReadCallback; frame += piece)
    {
        uint64_t frames = std::min<uint64_t>(piece, sound.format.frames - frame);
        if (info.pcmReadCallback(sound.self, static_cast<unsigned char*>(sound.data) + frame * frameBytes,
                                 unsigned(frames * frameBytes)) != RESULT_OK)
            break;
    }
    return RESULT_OK;
}

int OpenSource(const char* nameOrData, unsigned mode, const CreateSoundExInfo& info, const CreationPlan& plan,
               std::unique_ptr<ByteSource>& source)
{
    int result = RESULT_OK;
    if (plan.memory)
    {
        source = MakeMemoryByteSource(nameOrData, info.length);
        return source ? RESULT_OK : RESULT_MEMORY;
    }
    if (plan.callbacks)
        source = MakeCallbackByteSource(nameOrData, (mode & MODE_UNICODE) != 0, info, result);
    else
    {
        KitVector<char> utf8;
        const char* path = nameOrData;
        if (mode & MODE_UNICODE)
        {
            if (!Utf16ToUtf8(nameOrData, utf8))
                return RESULT_INVALID_PARAM;
            path = utf8.data();
        }
        source = MakeFileRangeByteSource(path, info.fileOffset, info.length, result);
    }
    if (!source)
        return result ? result : RESULT_FILE_NOTFOUND;
    if (plan.kind == SoundKind::Stream)
        source = MakeBufferedByteSource(std::move(source), plan.streamBufferBytes, result);
    return source ? RESULT_OK : result;
}

int BuildSound(const char* nameOrData, unsigned mode, const CreateSoundExInfo& info, const CreationPlan& plan,
               SoundObject& sound)
{
    if (plan.user)
    {
        if (plan.kind == SoundKind::Sample)
            return ReadUserSample(info, sound);
        const unsigned piece = info.decodeBufferSize ? info.decodeBufferSize : kDefaultPieceFrames;
        sound.decoder = MakeUserPcmDecoder(sound.self, info, sound.format, piece);
        if (!sound.decoder)
            return RESULT_MEMORY;
        sound.cursor = new DecodeCursor(sound.decoder.get(), sound.format.channels, sound.format.frames, piece,
                                        MEMORY_STREAM_DECODE);
        return sound.cursor->Valid() ? RESULT_OK : RESULT_MEMORY;
    }

    DecodeRequest request;
    request.suggestedType = info.suggestedSoundType;
    request.raw = plan.raw;
    request.rawFormat = info.format;
    request.rawChannels = info.numChannels;
    request.rawRate = info.defaultFrequency;

    std::unique_ptr<ByteSource> source;
    int result = OpenSource(nameOrData, mode, info, plan, source);
    if (result != RESULT_OK)
        return result;
    if (plan.kind == SoundKind::CompressedSample)
    {
        // The bytes stay; each play decodes them for its channel.
        result = ReadAllBytes(*source, sound.data, sound.dataBytes);
        if (result != RESULT_OK)
            return result;
        source = MakeMemoryByteSource(sound.data, sound.dataBytes);
        if (!source)
            return RESULT_MEMORY;
    }
    std::unique_ptr<SoundDecoder> decoder;
    result = OpenSoundDecoder(std::move(source), request, decoder);
    if (result != RESULT_OK)
        return result;
    const DecodedFormat& found = decoder->Format();
    if (found.channels < 1 || found.channels > 8 || !(found.frequency > 0.0f) || !std::isfinite(found.frequency))
        return RESULT_FORMAT;
    switch (plan.kind)
    {
    case SoundKind::Sample: return DecodeSample(*decoder, sound);
    case SoundKind::CompressedSample:
        sound.format = found;
        return RESULT_OK;
    default:
        sound.format = found;
        sound.decoder = std::move(decoder);
        sound.cursor = new DecodeCursor(sound.decoder.get(), found.channels, found.frames, kDefaultPieceFrames,
                                        MEMORY_STREAM_DECODE);
        return sound.cursor->Valid() ? RESULT_OK : RESULT_MEMORY;
    }
}
} // namespace

int MixerKit::System_createSound(System self, const char* nameOrData, unsigned mode, CreateSoundExInfo* exInfo,
                                 Sound* sound)
{
    return CreateSoundLocked(nameOrData, mode, exInfo, sound, self);
}

int MixerKit::CreateSoundLocked(const char* nameOrData, unsigned mode, const CreateSoundExInfo* exInfo, Sound* sound,
                                System self)
{
    if (!sound)
        return RESULT_INVALID_PARAM;
    *sound = Sound();
    CreateSoundExInfo info;
    if (exInfo)
    {
        if (exInfo->cbsize != int(sizeof(CreateSoundExInfo)))
            return RESULT_INVALID_PARAM;
        info = *exInfo;
    }
    CreationPlan plan;
    plan.kind = (mode & MODE_CREATESTREAM)               ? SoundKind::Stream
                : (mode & MODE_CREATECOMPRESSEDSAMPLE) ? SoundKind::CompressedSample
                                                       : SoundKind::Sample;
    plan.user = (mode & MODE_OPENUSER) != 0;
    plan.memory = (mode & (MODE_OPENMEMORY | MODE_OPENMEMORY_POINT)) != 0;
    plan.callbacks = !plan.user && !plan.memory && info.userOpen;
    plan.raw = (mode & MODE_OPENRAW) != 0 || info.suggestedSoundType == SOUND_TYPE_RAW;
    if (!plan.user && !nameOrData)
        return RESULT_INVALID_PARAM;
    if ((plan.memory || plan.user) && (!exInfo || info.length == 0))
        return RESULT_INVALID_PARAM;
    if ((plan.user || plan.raw) && !ValidPcmNumbers(info.format, info.numChannels, info.defaultFrequency))
        return RESULT_INVALID_PARAM;

    auto object = std::make_unique<SoundObject>();
    object->mode = mode;
    object->userData = info.userData;
    if (plan.user)
    {
        plan.kind = plan.kind == SoundKind::Sample ? SoundKind::Sample : SoundKind::UserStream;
        const uint64_t frameBytes = BytesPerSample(info.format) * uint64_t(info.numChannels);
        object->format.type = SOUND_TYPE_UNKNOWN;
        object->format.format = info.format;
        object->format.bits = int(BytesPerSample(info.format) * 8);
        object->format.channels = info.numChannels;
        object->format.frequency = float(info.defaultFrequency);
        object->format.frames = info.length / frameBytes;
        if (object->format.frames == 0)
            return RESULT_INVALID_PARAM;
    }
    {
        Lock lock(m_Mutex);
        if (self != m_Self)
            return RESULT_INVALID_HANDLE;
        if (!m_Initialised)
            return RESULT_UNINITIALIZED;
        plan.streamBufferBytes = m_StreamBufferSize;
        // Registered first: a user sample's read callback already gets its handle.
        uint32_t generation = 0;
        uint32_t index = m_Sounds.Add(object.get(), generation);
        object->building = true;
        object->self = Sound(this, index, generation);
    }
    // Decoding takes as long as it takes: the mixer goes on meanwhile.
    int result = BuildSound(nameOrData, mode, info, plan, *object);
    object->kind = plan.kind;
    Lock lock(m_Mutex);
    if (result != RESULT_OK)
    {
        m_Sounds.Remove(object->self.index());
        if (m_DebugLevel > 0)
            std::fprintf(stderr, "AudioKit: createSound failed: %s\n", ErrorString(result));
        return result;
    }
    object->building = false;
    *sound = object->self;
    object.release();
    return RESULT_OK;
}

#define SOUND_PROLOGUE()                                                                                               \
    Lock lock(m_Mutex);                                                                                                \
    SoundObject* sound = FindSound(self);                                                                              \
    if (!sound)                                                                                                        \
        return RESULT_INVALID_HANDLE;

void MixerKit::ReleaseSoundLocked(Lock& lock, SoundObject* sound)
{
    const Sound handle = sound->self;
    WaitForCallbacksLocked(lock, -1, int(handle.index()), -1);
    if (FindSound(handle) != sound)
        return;
    for (uint32_t i = 0; i < m_Slots.size(); ++i)
        if (m_Slots[i].inUse && m_Slots[i].sound == sound)
            StopChannelLocked(lock, i);
    sound->released = true;
    int index = int(sound->self.index());
    m_Sounds.Remove(uint32_t(index));
    Retire(sound);
}

int MixerKit::Sound_release(Sound self)
{
    SOUND_PROLOGUE();
    ReleaseSoundLocked(lock, sound);
    return RESULT_OK;
}

int MixerKit::Sound_getLength(Sound self, unsigned* length, unsigned lengthType)
{
    SOUND_PROLOGUE();
    if (!length)
        return RESULT_INVALID_PARAM;
    const DecodedFormat& f = sound->format;
    uint64_t value;
    switch (lengthType)
    {
    case TIMEUNIT_PCM: value = f.frames; break;
    case TIMEUNIT_MS: value = uint64_t(double(f.frames) * 1000.0 / double(f.frequency)); break;
    case TIMEUNIT_PCMBYTES: value = f.frames * BytesPerSample(f.format) * uint64_t(f.channels); break;
    case TIMEUNIT_RAWBYTES: value = sound->dataBytes; break;
    default: return RESULT_INVALID_PARAM;
    }
    *length = unsigned(std::min<uint64_t>(value, 0xFFFFFFFFu));
    return RESULT_OK;
}

int MixerKit::Sound_getFormat(Sound self, int* type, int* format, int* channels, int* bits)
{
    SOUND_PROLOGUE();
    if (type)
        *type = sound->format.type;
    if (format)
        *format = sound->format.format;
    if (channels)
        *channels = sound->format.channels;
    if (bits)
        *bits = sound->format.bits;
    return RESULT_OK;
}

int MixerKit::Sound_getDefaults(Sound self, float* frequency, float* volume, float* pan, int* priority)
{
    SOUND_PROLOGUE();
    if (frequency)
        *frequency = sound->format.frequency;
    if (volume)
        *volume = 1.0f;
    if (pan)
        *pan = 0.0f;
    if (priority)
        *priority = 128;
    return RESULT_OK;
}

int MixerKit::Sound_getMode(Sound self, unsigned* mode)
{
    SOUND_PROLOGUE();
    if (!mode)
        return RESULT_INVALID_PARAM;
    *mode = sound->mode;
    return RESULT_OK;
}

int MixerKit::Sound_setMode(Sound self, unsigned mode)
{
    SOUND_PROLOGUE();
    if (((mode & MODE_LOOP_OFF) && (mode & MODE_LOOP_NORMAL)) || ((mode & MODE_2D) && (mode & MODE_3D)))
        return RESULT_INVALID_PARAM;
    // Only the loop and 2D/3D bits change after creation; later plays take them.
    if (mode & (MODE_LOOP_OFF | MODE_LOOP_NORMAL))
        sound->mode = (sound->mode & ~unsigned(MODE_LOOP_OFF | MODE_LOOP_NORMAL)) |
                      (mode & (MODE_LOOP_OFF | MODE_LOOP_NORMAL));
    if (mode & (MODE_2D | MODE_3D))
        sound->mode = (sound->mode & ~unsigned(MODE_2D | MODE_3D)) | (mode & (MODE_2D | MODE_3D));
    return RESULT_OK;
}

int MixerKit::Sound_lock(Sound self, unsigned offset, unsigned length, void** pointer1, void** pointer2,
                         unsigned* length1, unsigned* length2)
{
    SOUND_PROLOGUE();
    if (pointer1)
        *pointer1 = nullptr;
    if (pointer2)
        *pointer2 = nullptr;
    if (length1)
        *length1 = 0;
    if (length2)
        *length2 = 0;
    if (!pointer1 || !length1 || sound->kind != SoundKind::Sample || offset >= sound->dataBytes)
        return RESULT_INVALID_PARAM;
    unsigned char* data = static_cast<unsigned char*>(sound->data);
    size_t first = std::min<size_t>(length, sound->dataBytes - offset);
    *pointer1 = data + offset;
    *length1 = unsigned(first);
    // The rest of the range wraps to the data's start, no further than where the first region begins.
    size_t rest = std::min<size_t>(length - first, offset);
    if (rest > 0 && pointer2 && length2)
    {
        *pointer2 = data;
        *length2 = unsigned(rest);
    }
    return RESULT_OK;
}

int MixerKit::Sound_unlock(Sound self, void* pointer1, void* pointer2, unsigned length1, unsigned length2)
{
    SOUND_PROLOGUE();
    unsigned char* data = static_cast<unsigned char*>(sound->data);
    auto inside = [&](void* p, unsigned n) {
        unsigned char* b = static_cast<unsigned char*>(p);
        return !p || (b >= data && b + n <= data + sound->dataBytes);
    };
    if (sound->kind != SoundKind::Sample || !pointer1 || !inside(pointer1, length1) || !inside(pointer2, length2))
        return RESULT_INVALID_PARAM;
    return RESULT_OK;
}

int MixerKit::Sound_setUserData(Sound self, void* userData)
{
    SOUND_PROLOGUE();
    sound->userData = userData;
    return RESULT_OK;
}

int MixerKit::Sound_getUserData(Sound self, void** userData)
{
    SOUND_PROLOGUE();
    if (!userData)
        return RESULT_INVALID_PARAM;
    *userData = sound->userData;
    return RESULT_OK;
}
} // namespace AudioKit
