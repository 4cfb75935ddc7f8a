/*
 * Turns a clip's data into kit sounds and hands out channels to play them. The data is one of four
 * kinds: bytes in m_AudioData, a range of a resource file, a web request, or samples supplied by
 * script. Loading, InitStream, InitFromMemory and CreateUserSound record the kind and lead to
 * LoadSound, which drops the old sounds, calls CreateSound and reads the real format back.
 * CreateChannel shares one sample among plays, but gives overlapping streams their own sounds,
 * kept in m_StreamInstances; m_Sound then refers to one of that list's sounds, which matters when
 * releasing.
 */
#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Player/WebRequest/WWW.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioClip, false)

namespace
{
// The load of objects on the loading thread; their threaded hook has made the sound already.
constexpr int kLoadedOnLoadingThread = 2;

// InitStream uses this to refuse playing such files while they are still downloading.
bool IsTrackerType(int type)
{
    return type == AudioKit::SOUND_TYPE_IT || type == AudioKit::SOUND_TYPE_MOD || type == AudioKit::SOUND_TYPE_S3M ||
           type == AudioKit::SOUND_TYPE_XM;
}

// Types kept compressed in memory rather than streamed from memory.
bool IsCompressedSampleType(int type)
{
    // Ogg Vorbis is not listed, so an Ogg clip kept in memory falls to the default and plays as a
    // stream over m_AudioData.
    switch (type)
    {
    case AudioKit::SOUND_TYPE_AIFF:
    case AudioKit::SOUND_TYPE_IT:
    case AudioKit::SOUND_TYPE_MOD:
    case AudioKit::SOUND_TYPE_MPEG:
    case AudioKit::SOUND_TYPE_S3M:
    case AudioKit::SOUND_TYPE_WAV:
    case AudioKit::SOUND_TYPE_XM:
    case AudioKit::SOUND_TYPE_XMA:
        return true;
    default:
        return false;
    }
}

// Tracker files and variable-bitrate MPEG do not state an exact length up front, so GetMode asks
// the kit to work it out when it opens them.
bool NeedsAccurateTime(int type)
{
    return type == AudioKit::SOUND_TYPE_IT || type == AudioKit::SOUND_TYPE_MOD || type == AudioKit::SOUND_TYPE_MPEG ||
           type == AudioKit::SOUND_TYPE_S3M || type == AudioKit::SOUND_TYPE_XM;
}

// The URL without its query and fragment: URLs may carry tokens there, which logs must not show.
std::string WithoutQuery(const std::string& url)
{
    // find gives npos, the largest size_t, when a mark is absent, so min picks the earlier mark,
    // or the whole string when there is none: "a/b.wav?x=1#y" gives "a/b.wav".
    return url.substr(0, std::min(url.find('?'), url.find('#')));
}

// Cutting at the last slash first keeps a dot in a folder name from counting: "v1.2/Theme.WAV?x=1"
// gives "wav", and "v1.2/theme" gives an empty string.
std::string LowerCaseExtension(const std::string& pathOrURL)
{
    const std::string path = WithoutQuery(pathOrURL);
    const size_t slash = path.find_last_of('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = last.find_last_of('.');
    if (dot == std::string::npos)
        return std::string();
    std::string extension = last.substr(dot + 1);
    // tolower is undefined for negative values, hence the cast for bytes above 127.
    for (char& c : extension)
        c = (char)std::tolower((unsigned char)c);
    return extension;
}
} // namespace

// Goes by the name alone and never looks at the data. An extension not listed here, "aiff" among
// them, gives SOUND_TYPE_UNKNOWN.
int AudioClip::SoundTypeFromExtension(const std::string& pathOrURL)
{
    const std::string extension = LowerCaseExtension(pathOrURL);
    if (extension == "ogg")
        return AudioKit::SOUND_TYPE_OGGVORBIS;
    if (extension == "mp2" || extension == "mp3")
        return AudioKit::SOUND_TYPE_MPEG;
    if (extension == "wav")
        return AudioKit::SOUND_TYPE_WAV;
    if (extension == "it")
        return AudioKit::SOUND_TYPE_IT;
    if (extension == "xm")
        return AudioKit::SOUND_TYPE_XM;
    if (extension == "s3m")
        return AudioKit::SOUND_TYPE_S3M;
    if (extension == "mod")
        return AudioKit::SOUND_TYPE_MOD;
    return AudioKit::SOUND_TYPE_UNKNOWN;
}

template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(4);
    transfer.Transfer(m_Format, "m_Format", 16);
    transfer.Transfer(m_Type, "m_Type", 16);
    transfer.Transfer(m_3D, "m_3D", 16);
    transfer.Transfer(m_UseHardware, "m_UseHardware", 16);
    // The two bools before this leave the position off a four-byte boundary; m_Stream is read from
    // the next one.
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", 16);
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        CacheStreamReader& stream = transfer.GetStream();
        // Must come before the HasActiveResourceImage test, which decides whether a reference or
        // inline bytes follow.
        if (m_Stream == kStreamFromDisk)
            stream.SetActiveResourceImage(kResourceImageStreamed);
        // Cleared on each read, because GetMode and CreateSound take a non-empty path to mean that
        // the clip lives in a resource file.
        m_ResourcePath.clear();
        m_ResourceOffset = 0;
        m_ResourceSize = 0;
        if (stream.HasActiveResourceImage())
        {
            // A reference into the resource image: its size, then its offset; nothing follows.
            UInt32 size = 0, offset = 0;
            stream.Read(size);
            stream.Read(offset);
            StreamingInfo info;
            stream.GetStreamingInfo(offset, size, info);
            // Cleared before either return, so that the selection does not outlast this clip's
            // reference.
            stream.ClearActiveResourceImage();
            m_AudioData.clear();
            const long long fileLength = info.path.empty() ? -1 : (long long)GetFileLength(info.path);
            // The sum is made in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in
            // 32 bits and pass. A length of -1 stands for no file and is caught before the cast to
            // unsigned. On failure the path stays empty, so LoadSound finds nothing to play.
            if (fileLength < 0 || (UInt64)offset + size > (UInt64)fileLength)
            {
                ErrorString("AudioClip '" + std::string(GetName()) + "' in '" + stream.GetCacher()->GetPathName() +
                            "': its audio data (offset " + std::to_string(offset) + ", " + std::to_string(size) +
                            " bytes) lies outside the resource file '" + info.path + "' (" +
                            std::to_string(fileLength < 0 ? 0 : fileLength) + " bytes); the clip stays silent");
                return;
            }
            m_ResourcePath = info.path;
            m_ResourceOffset = offset;
            m_ResourceSize = size;
            return;
        }
        SInt32 count = 0;
        stream.Read(count);
        // Checked before the resize, so a corrupt count cannot cause a huge allocation. Negative
        // counts are tested first because the cast would make them enormous.
        if (count < 0 || (size_t)count > stream.GetRemaining())
        {
            ErrorString("AudioClip '" + std::string(GetName()) + "' in '" + stream.GetCacher()->GetPathName() +
                        "': its audio data count " + std::to_string(count) + " does not fit in the " +
                        std::to_string(stream.GetRemaining()) + " bytes left of the object");
            m_AudioData.clear();
            // Unlike a bad resource reference, a bad count means the end of this object's data
            // cannot be found, so the whole read is marked as failed.
            stream.MarkFailed();
            return;
        }
        // Left uninitialised because ReadDirect fills all count bytes.
        m_AudioData.resize_uninitialized((size_t)count);
        if (count > 0)
            stream.ReadDirect(m_AudioData.data(), (size_t)count);
        transfer.Align();
    }
    else
    {
        transfer.Transfer(m_AudioData, "m_AudioData");
    }
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

AudioClip::AudioClip(int memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_AudioData(kMemAudioData)
{
}

AudioClip::~AudioClip()
{
    // Sounds go first: a stream may still be reading m_AudioData or the web request, and sounds
    // carry a pointer to this clip.
    ReleaseSounds();
    ReleaseWWW();
    m_StreamInstances.clear();
    m_ResourcePath.clear();
    m_AudioData.clear();
}

void AudioClip::ResetToDefaults()
{
    // Does not touch the audio bytes, resource path, web request or existing sounds. Type and
    // format 0 mean unknown, and LoadSound fills them in from the sound.
    Super::ResetToDefaults();
    m_Frequency = 0;
    m_Type = 0;
    m_Format = 0;
    m_Channels = 0;
    m_3D = true;
    m_UseHardware = false;
    m_BitsPerSample = 0;
    m_Stream = kDecompressOnLoad;
    m_UserGenerated = false;
    m_UserLengthSamples = 0;
    m_UserIsStream = true;
    m_LoadState = kNotLoaded;
}

int AudioClip::GetResourceMemorySize() const
{
    // Counts just the bytes held by the clip, so it is 0 for a resource file clip and for a sample
    // whose bytes CreateSound has freed. Sizes above the int range are reported as 0x7FFFFFFF.
    return (int)std::min<size_t>(m_AudioData.size(), 0x7FFFFFFF);
}

// Just stores the values; no sound is rebuilt until the next LoadSound.
void AudioClip::SetFileFields(int format, int type, bool threeD, bool useHardware, int loadMode)
{
    m_Format = format;
    m_Type = type;
    m_3D = threeD;
    m_UseHardware = useHardware;
    m_Stream = loadMode;
}

void AudioClip::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Loading twice would lose the sound: the first LoadSound frees the bytes of a sample, and a
    // second would release that sample and find nothing to rebuild it from.
    if (!(mode & kLoadedOnLoadingThread))
        LoadSound();
}

void AudioClip::OnAfterLoadThreaded()
{
    Super::OnAfterLoadThreaded();
    LoadSound();
}

unsigned AudioClip::GetMode() const
{
    unsigned mode = AudioKit::MODE_LOOP_NORMAL | AudioKit::MODE_SOFTWARE | AudioKit::MODE_MPEGSEARCH |
                    AudioKit::MODE_3D_CUSTOMROLLOFF | (m_3D ? AudioKit::MODE_3D : AudioKit::MODE_2D);
    // The order of the tests is the priority of the sources, and CreateSound tests them in the
    // same order. A resource file is opened by path, so it gets no OPENMEMORY. An MPEG clip kept
    // compressed in memory gets OPENMEMORY, CREATECOMPRESSEDSAMPLE and, below, ACCURATETIME. A
    // stream-from-disk clip without a resource path is treated like one compressed in memory.
    if (m_IsWWWAudioClip)
        mode |= AudioKit::MODE_CREATESTREAM;
    else if (m_UserGenerated)
        mode |= AudioKit::MODE_OPENUSER | (m_UserIsStream ? (unsigned)AudioKit::MODE_CREATESTREAM : 0u);
    else if (!m_ResourcePath.empty())
        mode |= AudioKit::MODE_CREATESTREAM;
    else if (m_Stream == kCompressedInMemory || m_Stream == kStreamFromDisk)
        mode |= IsCompressedSampleType(m_Type) ? (AudioKit::MODE_OPENMEMORY | AudioKit::MODE_CREATECOMPRESSEDSAMPLE)
                                               : (AudioKit::MODE_OPENMEMORY | AudioKit::MODE_CREATESTREAM);
    else
        mode |= AudioKit::MODE_OPENMEMORY;
    if (NeedsAccurateTime(m_Type))
        mode |= AudioKit::MODE_ACCURATETIME;
    return mode;
}

// Makes a new sound without storing it, so the caller has to keep and release it. An empty Sound
// means there is no manager, no data yet, or a refusal by the kit.
AudioKit::Sound AudioClip::CreateSound()
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (!manager)
        return AudioKit::Sound();
    if (m_StreamData)
    {
        // A streamed request can be opened while it downloads; any other has to be complete first.
        if (!m_WWWStreamed && !m_StreamData->GetIsDone())
            return AudioKit::Sound();
        return manager->CreateFMODSoundFromWWW(m_StreamData, m_3D, m_Type, m_Format, m_Frequency, m_Channels,
                                               m_WWWStreamed);
    }

    AudioKit::CreateSoundExInfo exInfo;
    exInfo.length = (unsigned)std::min<size_t>(m_AudioData.size(), 0xFFFFFFFFu);
    exInfo.numChannels = m_Channels;
    exInfo.defaultFrequency = m_Frequency;
    exInfo.format = m_Format;
    exInfo.suggestedSoundType = m_Type;
    exInfo.userData = this;
    const unsigned mode = GetMode();
    if (m_UserGenerated)
    {
        // Also guards the division by m_Channels below. For one second of stereo at 44,100 Hz the
        // length is 44100 × 2 × 4 = 352,800 bytes and the decode buffer 4096 / 2 = 2048 frames;
        // with six channels it is 682 frames, or 4092 floats.
        if (m_Channels <= 0)
            return AudioKit::Sound();
        exInfo.length = (unsigned)m_Channels * (unsigned)m_UserLengthSamples * 4u;
        exInfo.pcmReadCallback = &AudioClip::PCMReadCallback;
        exInfo.pcmSetPosCallback = &AudioClip::PCMSetPositionCallback;
        // The reader's managed array holds 4096 floats: no read may ask for more.
        exInfo.decodeBufferSize = std::max(1, 4096 / m_Channels);
        return manager->CreateFMODSound(GetName(), exInfo, mode, m_UseHardware);
    }
    if (!m_ResourcePath.empty())
    {
        exInfo.length = m_ResourceSize;
        exInfo.fileOffset = m_ResourceOffset;
        return manager->CreateFMODSound(m_ResourcePath.c_str(), exInfo, mode, m_UseHardware);
    }
    if (m_AudioData.empty())
        return AudioKit::Sound();
    AudioKit::Sound sound = manager->CreateFMODSound(m_AudioData.data(), exInfo, mode, m_UseHardware);
    // A sample keeps its own copy; a stream goes on reading the clip's bytes.
    if (sound && !(mode & AudioKit::MODE_CREATESTREAM))
    {
        // From here on the clip cannot rebuild this sound, and CanRecreateSoundFromMemory answers
        // false for it. clear alone would keep the allocation, so shrink_to_fit asks for it to be
        // given back.
        m_AudioData.clear();
        m_AudioData.shrink_to_fit();
    }
    return sound;
}

bool AudioClip::LoadSound()
{
    // The old sounds go even if no new one can be made, so a failed load leaves the clip silent.
    ReleaseSounds();
    // Tells a clip that has nothing to play yet, which fails quietly, from one whose data the kit
    // turned down, which is logged.
    const bool hasBytes = !m_AudioData.empty() || !m_ResourcePath.empty() || m_UserGenerated ||
                          (m_StreamData && (m_WWWStreamed || m_StreamData->GetIsDone()));
    AudioKit::Sound sound = CreateSound();
    if (!sound)
    {
        // Bad bytes leave the clip silent; the kit's answer says what was wrong with them.
        AudioManager* manager = GetAudioManagerIfExists();
        if (hasBytes && manager && manager->GetFMODSystem() && manager->GetLastErrorCode() != AudioKit::RESULT_NOT_READY)
            ErrorStringObject("AudioClip '" + std::string(GetName()) + "': no sound could be made of its audio data (" +
                                  manager->GetLastError() + ")",
                              GetInstanceID());
        return false;
    }
    m_Sound = sound;
    m_LoadState = kLoaded;
    unsigned mode = 0;
    sound.getMode(&mode);
    // The sound goes in with an empty channel, so the first CreateChannel finds it idle and uses
    // it. Web and hardware streams stay out of the list because CreateChannel makes their sounds
    // anew.
    if ((mode & AudioKit::MODE_CREATESTREAM) && !m_UseHardware && !m_WWWStreamed)
        m_StreamInstances.push_back({sound, AudioKit::Channel()});

    int type = 0, format = 0, channels = 0, bits = 0;
    sound.getFormat(&type, &format, &channels, &bits);
    // A type or format already known is kept, while channels, bits, frequency and the 3D flag are
    // always taken from the sound.
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0.0f;
    sound.getDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = FloatToIntSaturated(frequency);
    m_3D = (mode & AudioKit::MODE_3D) != 0;

    // Done last, since the format and frequency above are read from this sound. The load still
    // counts as a success, but m_Sound is empty until a play, so length and sample count read as
    // 0.
    if (m_UseHardware && (mode & AudioKit::MODE_CREATESTREAM))
    {
        // Each play makes its own sound (CreateChannel).
        m_Sound.release();
        m_Sound = AudioKit::Sound();
    }
    return true;
}

void AudioClip::ReleaseSounds()
{
    // When the list has entries, m_Sound is a copy of one of their handles; releasing it as well
    // would release the same sound twice.
    if (m_StreamInstances.empty())
    {
        if (m_Sound)
            m_Sound.release();
    }
    else
    {
        for (auto& instance : m_StreamInstances)
        {
            // The channel is stopped before the sound it plays is released.
            if (instance.second)
                instance.second.stop();
            if (instance.first)
                instance.first.release();
        }
        m_StreamInstances.clear();
    }
    m_Sound = AudioKit::Sound();
}

void AudioClip::ReleaseWWW()
{
    if (!m_StreamData)
        return;
    // The request may have been given to another clip since, and that clip's link must stay.
    // Release then gives back the reference taken by Retain in InitStream.
    if (m_StreamData->GetAudioClip() == this)
        m_StreamData->SetAudioClip(nullptr);
    m_StreamData->Release();
    m_StreamData = nullptr;
}

// True means the request was accepted, not that a sound exists: a download that must finish first
// gets its sound later, through ReloadIfNeeded.
bool AudioClip::InitStream(WWW* request, bool stream, int soundType)
{
    if (!request)
        return false;
    const std::string url = request->GetUrl() ? request->GetUrl() : "";
    const std::string extension = LowerCaseExtension(url);
    // A type given by the caller wins over the extension.
    if (soundType == 0)
        soundType = SoundTypeFromExtension(url);
    m_Type = soundType;
    if (m_Type == 0)
    {
        ErrorStringObject("Unable to determine the audio type from the URL (" + WithoutQuery(url) +
                              ") . Please specify the type.",
                          GetInstanceID());
        return false;
    }
    if (stream && IsTrackerType(m_Type))
    {
        ErrorStringObject("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded "
                          "before they can play.",
                          GetInstanceID());
        return false;
    }
    // Does not look at the stream flag, so Ogg is refused for full downloads too.
    if (m_Type == AudioKit::SOUND_TYPE_OGGVORBIS)
    {
        ErrorStringObject("Streaming of '" + extension + "' on this platform is not supported", GetInstanceID());
        return false;
    }
    // The refusals all come before this point, so a refused request leaves the earlier one
    // attached.
    ReleaseWWW();
    m_StreamData = request;
    request->SetAudioClip(this);
    request->Retain();
    m_IsWWWAudioClip = true;
    m_WWWStreamed = stream;
    LoadSound();
    return true;
}

bool AudioClip::InitFromMemory(const UInt8* data, size_t size, bool threeD, bool useHardware, int loadMode,
                               bool webStreamed, int soundType, int format)
{
    // Old sounds go before the bytes are replaced, as a stream may be reading them. The new bytes
    // are copied, so the caller keeps ownership of data.
    ReleaseSounds();
    m_AudioData.assign(data, data + size);
    m_3D = threeD;
    m_UseHardware = useHardware;
    m_Stream = loadMode;
    m_IsWWWAudioClip = webStreamed;
    m_Type = soundType;
    m_Format = format;
    return LoadSound();
}

// The length check allows at most 536,870,911 stereo samples: times 8 bytes that is 4,294,967,288,
// and one more would pass 32 bits. The product is made in 64 bits, which hold even the largest two
// ints times 4. A refusal leaves the clip as it was.
bool AudioClip::CreateUserSound(const std::string& name, int lengthSamples, int channels, int frequency, bool threeD,
                                bool stream)
{
    // Refused before any sound is made: the kit would be asked for an impossible length.
    if (channels <= 0 || lengthSamples <= 0 || frequency <= 0 ||
        (UInt64)lengthSamples * (UInt64)channels * 4u > 0xFFFFFFFFull)
    {
        ErrorStringObject("AudioClip '" + name + "': a script clip needs channels, length and frequency above 0 and "
                              "a length × channels × 4 within 32 bits (channels " + std::to_string(channels) +
                              ", length " + std::to_string(lengthSamples) + ", frequency " +
                              std::to_string(frequency) + ")",
                          GetInstanceID());
        return false;
    }
    // Has to precede the assignments below, which it would otherwise wipe out.
    ResetToDefaults();
    ReleaseSounds();
    m_UserGenerated = true;
    m_UserLengthSamples = lengthSamples;
    m_UserIsStream = stream;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = threeD;
    m_Format = AudioKit::SOUND_FORMAT_PCMFLOAT;
    m_BitsPerSample = 32;
    SetName(name.c_str());
    // Comes before LoadSound so that the script methods are known if the kit asks for samples
    // while making the sound.
    LookUpScriptClipMethods();
    return LoadSound();
}

// There are three cases: a sample is shared by all its plays, a web or hardware stream gets a new
// sound per play, and other streams take an idle entry of m_StreamInstances or add one. An empty
// channel means that nothing could be played.
AudioKit::Channel AudioClip::CreateChannel(AudioSource* source)
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (!manager)
        return AudioKit::Channel();
    AudioKit::Channel channel;
    // The sound's own mode where there is one: a finished download is a sample although the
    // clip opens it through the web callbacks.
    unsigned mode = GetMode();
    if (m_Sound)
        m_Sound.getMode(&mode);
    if (!(mode & AudioKit::MODE_CREATESTREAM) && !m_WWWStreamed)
    {
        if (m_Sound)
            channel = manager->PlaySound(m_Sound, true);
    }
    else if (m_WWWStreamed || m_UseHardware)
    {
        // This kind keeps a single sound, so a new play releases the one made for the play before.
        if (m_Sound)
            m_Sound.release();
        m_Sound = CreateSound();
        if (m_Sound)
            channel = manager->PlaySound(m_Sound, true);
    }
    else
    {
        // A stream has one read position and cannot play twice at once, so an entry whose channel
        // is playing or paused is passed over.
        for (auto& instance : m_StreamInstances)
        {
            m_Sound = instance.first;
            if (instance.second)
            {
                bool playing = false, paused = false;
                instance.second.isPlaying(&playing);
                instance.second.getPaused(&paused);
                if (playing || paused)
                    continue;
                // The entry's old channel has finished but a source may still hold it. That source
                // is told before the entry gets a new channel. The function pointers may be unset,
                // in which case this step is skipped.
                const AudioMemberCalls& calls = GetAudioMemberCalls();
                if (calls.sourceFromChannel && calls.sourceChannelEnded)
                {
                    if (AudioSource* owner = calls.sourceFromChannel(instance.second))
                        calls.sourceChannelEnded(*owner, instance.second);
                }
            }
            instance.second = manager->PlaySound(instance.first, true);
            if (instance.second)
            {
                channel = instance.second;
                break;
            }
        }
        // With three overlapping plays, the first uses the entry from LoadSound and the other two
        // add their own. Later plays reuse all three once idle; the list is not trimmed until
        // ReleaseSounds.
        if (!channel)
        {
            AudioKit::Sound sound = CreateSound();
            if (sound)
            {
                m_Sound = sound;
                channel = manager->PlaySound(sound, true);
                m_StreamInstances.push_back({sound, channel});
            }
        }
    }
    if (channel)
        channel.setMode(m_3D ? AudioKit::MODE_3D : AudioKit::MODE_2D);
    return channel;
}

void AudioClip::Set3D(bool threeD)
{
    m_3D = threeD;
    const unsigned mode = threeD ? AudioKit::MODE_3D : AudioKit::MODE_2D;
    if (m_Sound)
    {
        unsigned soundMode = 0;
        m_Sound.getMode(&soundMode);
        // Swaps just the 2D and 3D bits, keeping the sound's loop, stream and other flags.
        // Channels below are reached through the stream list, so plays of a shared sample already
        // running are not changed here.
        m_Sound.setMode((soundMode & ~(unsigned)(AudioKit::MODE_2D | AudioKit::MODE_3D)) | mode);
    }
    for (auto& instance : m_StreamInstances)
    {
        if (instance.second)
            instance.second.setMode(mode);
    }
}

bool AudioClip::ReloadIfNeeded()
{
    // True for a clip without a web request even if it is silent; the question is whether there is
    // still a download to wait for.
    if (!m_StreamData || m_LoadState == kLoaded)
        return true;
    LoadSound();
    if (m_Sound)
    {
        m_LoadState = kLoaded;
        return true;
    }
    m_LoadState = kNotLoaded;
    return false;
}

// Counts samples per channel and gives 0 without a sound, which makes AudioClip_SetData refuse
// every offset.
unsigned AudioClip::GetSampleCount()
{
    unsigned length = 0;
    if (m_Sound)
        m_Sound.getLength(&length, AudioKit::TIMEUNIT_PCM);
    return length;
}

float AudioClip::GetLengthSeconds()
{
    unsigned length = 0;
    if (!m_Sound)
        return 0.0f;
    m_Sound.getLength(&length, AudioKit::TIMEUNIT_MS);
    // The kit answers in whole milliseconds: 1500 gives 1.5.
    return (float)(length / 1000.0);
}

// Asks the sound itself, not the clip's load mode, so the answer is false while there is no sound.
bool AudioClip::IsStream()
{
    unsigned mode = 0;
    if (m_Sound)
        m_Sound.getMode(&mode);
    return (mode & AudioKit::MODE_CREATESTREAM) != 0;
}

// Ask this before RecreateSoundFromMemory, which releases the present sound before it tries to
// make another. Clips in a resource file answer false, as their data is not in memory.
bool AudioClip::CanRecreateSoundFromMemory() const
{
    return !m_AudioData.empty() || m_UserGenerated || m_StreamData != nullptr;
}

bool AudioClip::RecreateSoundFromMemory()
{
    return LoadSound();
}
