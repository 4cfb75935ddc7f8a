#pragma once
// The sound asset: encoded or raw audio bytes loaded from the asset files (or a reference into
// the file's resource image), a clip streamed from a web request, or a clip a script fills
// through callbacks. The clip owns its kit sound (for streams, one sound instance per channel
// playing at the same time), reports its format, length, channels and frequency, reads and
// writes samples for scripts, and hands sources a paused channel ready to play.

#include <string>
#include <utility>
#include <vector>

#include "Platform/Audio/AudioKit.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Objects/NamedObject.h"

class AudioSource;
class WWW;
struct ScriptingMethod;

class AudioClip : public NamedObject
{
    CORVA_OBJECT_CLASS(AudioClip, NamedObject, 83)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    // Load modes of m_Stream.
    enum LoadMode
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreamFromDisk = 2,
    };
    // Load states.
    enum
    {
        kLoaded = 0,
        kNotLoaded = 3,
    };

    AudioClip(int memoryLabel, ObjectCreationMode mode);
    ~AudioClip() override;

    // AwakeFromLoad: makes the sound unless the load ran on the loading thread (flag 2), where
    // the threaded hook made it already.
    void OnAfterLoad(int mode) override;
    void OnAfterLoadThreaded() override;
    void ResetToDefaults() override;
    int GetResourceMemorySize() const override;

    // Makes the kit sound; false when none could be made.
    bool LoadSound();
    // A web-streamed clip over the request (type 0: from the URL's extension); false, logged,
    // for a URL of unknown type, a tracker file asked to stream, and Ogg Vorbis.
    bool InitStream(WWW* request, bool stream, int soundType = 0);
    // Copies the bytes in, sets the fields and makes the sound.
    bool InitFromMemory(const UInt8* data, size_t size, bool threeD, bool useHardware, int loadMode,
                        bool webStreamed, int soundType, int format);
    // A script clip: 32-bit float samples read from the managed object's PCM reader. False, logged,
    // for channels of 0 or less, a length or frequency of 0 or less, or a length whose bytes do not
    // fit in 32 bits.
    bool CreateUserSound(const std::string& name, int lengthSamples, int channels, int frequency, bool threeD,
                         bool stream);
    // A paused channel playing this clip for the source, in 3D or 2D by m_3D; a null handle on
    // failure.
    AudioKit::Channel CreateChannel(AudioSource* source);
    void Set3D(bool threeD);
    // True at once unless a web clip is still waiting for its data; then tries to make the sound.
    bool ReloadIfNeeded();
    // Frames.
    unsigned GetSampleCount();
    float GetLengthSeconds();
    bool IsStream();
    // Sample access in floats, frames and frame offsets.
    void GetData(float* data, int samples, int offsetSamples);
    void SetData(const float* data, int samples, int offsetSamples);
    // Stops and releases every sound instance.
    void ReleaseSounds();
    // What the kit was rebuilt with: the sound again from what the clip holds (its bytes, its
    // script callbacks, its downloaded data); false when the clip has nothing to make it from and
    // must be read again from its file.
    bool CanRecreateSoundFromMemory() const;
    bool RecreateSoundFromMemory();

    // The open mode of the kit sound.
    unsigned GetMode() const;
    static int SoundTypeFromExtension(const std::string& pathOrURL);

    int GetChannelCount() const { return m_Channels; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    int GetFrequency() const { return m_Frequency; }
    int GetType() const { return m_Type; }
    int GetFormat() const { return m_Format; }
    bool Is3D() const { return m_3D; }
    bool GetUseHardware() const { return m_UseHardware; }
    int GetLoadMode() const { return m_Stream; }
    int GetLoadState() const { return m_LoadState; }
    bool IsScriptClip() const { return m_UserGenerated; }
    bool IsWebStreamed() const { return m_IsWWWAudioClip; }
    bool IsWebStreamingMode() const { return m_WWWStreamed; }
    WWW* GetWWW() const { return m_StreamData; }
    AudioKit::Sound GetSound() const { return m_Sound; }
    const dynamic_array<UInt8>& GetAudioData() const { return m_AudioData; }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    UInt32 GetResourceOffset() const { return m_ResourceOffset; }
    UInt32 GetResourceSize() const { return m_ResourceSize; }
    size_t GetStreamInstanceCount() const { return m_StreamInstances.size(); }

    // For the transfers' tests and writers: the fields a file carries.
    void SetFileFields(int format, int type, bool threeD, bool useHardware, int loadMode);
    dynamic_array<UInt8>& GetAudioDataForWriting() { return m_AudioData; }

    // The kit's PCM callbacks of script clips (run on the mixer thread).
    static int PCMReadCallback(AudioKit::Sound sound, void* data, unsigned dataLength);
    static int PCMSetPositionCallback(AudioKit::Sound sound, int subsound, unsigned position, unsigned positionType);

private:
    AudioKit::Sound CreateSound();
    // The managed reader and set-position methods of a script clip (none without a managed object).
    void LookUpScriptClipMethods();
    void ReleaseWWW();
    // The resource range against its image or file; logged and false when it lies outside.
    bool CheckResourceRange(size_t imageSize) const;

    int m_Frequency = 0;
    int m_Type = 0;
    int m_Format = 0;
    int m_Channels = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_BitsPerSample = 0;
    dynamic_array<UInt8> m_AudioData;
    int m_Stream = kDecompressOnLoad;
    UInt32 m_ResourceOffset = 0;
    UInt32 m_ResourceSize = 0;
    std::string m_ResourcePath;
    bool m_UserGenerated = false;
    int m_UserLengthSamples = 0;
    bool m_UserIsStream = true;
    WWW* m_StreamData = nullptr;
    bool m_IsWWWAudioClip = false;
    AudioKit::Sound m_Sound;
    int m_LoadState = kNotLoaded;
    ScriptingMethod* m_PCMReaderMethod = nullptr;
    ScriptingMethod* m_PCMSetPositionMethod = nullptr;
    std::vector<std::pair<AudioKit::Sound, AudioKit::Channel>> m_StreamInstances;
    bool m_WWWStreamed = false;
};
