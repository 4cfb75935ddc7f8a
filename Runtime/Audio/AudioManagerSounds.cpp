// The manager's sound creation for clips: from a path, a clip's name or its bytes, and from a
// web request through the web file callbacks.
#include <string>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/WWWAudioFile.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Player/Engine/UTF8ToUTF16.h"

// How nameOrData is read depends on mode: with none of the four flags in notAPath it is a UTF-8
// path, otherwise the pointer goes to the kit as it came. exInfo is a by-value copy, so the
// changes made to it here never reach the caller. Without a kit system the result is an empty
// handle and no error is recorded.
AudioKit::Sound AudioManager::CreateFMODSound(const void* nameOrData, AudioKit::CreateSoundExInfo exInfo, unsigned mode,
                                              bool useHardware)
{
    if (!m_FMODSystem)
        return AudioKit::Sound();
    // A path travels as UTF-16 with two zero terminators.
    dynamic_array<uint16_t> widePath(kMemAudio);
    const unsigned notAPath =
        AudioKit::MODE_OPENUSER | AudioKit::MODE_OPENMEMORY | AudioKit::MODE_OPENMEMORY_POINT | AudioKit::MODE_UNICODE;
    if (!(mode & notAPath) && nameOrData)
    {
        ConvertUTF8StringToUTF16Array(static_cast<const char*>(nameOrData), widePath);
        widePath.push_back(0);
        widePath.push_back(0);
        // The pointer is taken after the last push_back, which may move the buffer. widePath sits
        // at function scope because both createSound calls below read through it.
        nameOrData = widePath.data();
        mode |= AudioKit::MODE_UNICODE;
    }
    if (mode & AudioKit::MODE_CREATESTREAM)
    {
        // A stream suggested as MPEG is first offered to the audio queue decoder; a sample keeps
        // its suggested type.
        if (exInfo.suggestedSoundType == AudioKit::SOUND_TYPE_MPEG)
            exInfo.suggestedSoundType = AudioKit::SOUND_TYPE_AUDIOQUEUE;
        exInfo.audioQueuePolicy = useHardware ? 0 : 1;
    }
    AudioKit::Sound sound;
    int result = m_FMODSystem.createSound(static_cast<const char*>(nameOrData), mode, &exInfo, &sound);
    if (result == AudioKit::RESULT_UNSUPPORTED_FORMAT)
    {
        // The hardware decoder refused: the software MPEG decoder gets one more try.
        exInfo.suggestedSoundType = AudioKit::SOUND_TYPE_MPEG;
        // Only the suggested type differs from the first try. This result replaces the earlier
        // one, so a failure recorded below is that of the second try.
        result = m_FMODSystem.createSound(static_cast<const char*>(nameOrData), mode, &exInfo, &sound);
    }
    if (result != AudioKit::RESULT_OK)
    {
        SetLastError(result);
        return AudioKit::Sound();
    }
    sound.setMode(AudioKit::MODE_LOOP_OFF);
    return sound;
}

AudioKit::Sound AudioManager::CreateFMODSoundFromWWW(WWW* request, bool threeD, int soundType, int format,
                                                     int frequency, int channels, bool stream)
{
    if (!m_FMODSystem)
        return AudioKit::Sound();
    AudioKit::CreateSoundExInfo exInfo;
    exInfo.decodeBufferSize = 16384;
    exInfo.suggestedSoundType = soundType;
    exInfo.format = format;
    exInfo.defaultFrequency = frequency;
    exInfo.numChannels = channels;
    // The request travels twice, as user data here and as the name argument of createSound. Both
    // are the bare pointer, and the four callbacks do the file access.
    exInfo.userData = request;
    exInfo.userOpen = &WWWAudioFileOpen;
    exInfo.userClose = &WWWAudioFileClose;
    exInfo.userRead = &WWWAudioFileRead;
    exInfo.userSeek = &WWWAudioFileSeek;

    unsigned mode = AudioKit::MODE_LOOP_NORMAL | AudioKit::MODE_3D_CUSTOMROLLOFF;
    if (soundType == AudioKit::SOUND_TYPE_RAW)
        mode |= AudioKit::MODE_OPENRAW;
    mode |= threeD ? (AudioKit::MODE_3D | AudioKit::MODE_SOFTWARE) : (AudioKit::MODE_2D | AudioKit::MODE_SOFTWARE);
    // Example: a streamed 2D MPEG gets MPEGSEARCH and CREATESTREAM but not ACCURATETIME, which is
    // added only when an MPEG is loaded as a sample.
    mode |= soundType == AudioKit::SOUND_TYPE_MPEG ? AudioKit::MODE_MPEGSEARCH : AudioKit::MODE_IGNORETAGS;
    mode |= stream ? AudioKit::MODE_CREATESTREAM : AudioKit::MODE_CREATESAMPLE;
    if (soundType == AudioKit::SOUND_TYPE_MPEG && !stream)
        mode |= AudioKit::MODE_ACCURATETIME;

    AudioKit::Sound sound;
    const int result = m_FMODSystem.createSound(reinterpret_cast<const char*>(request), mode, &exInfo, &sound);
    if (result != AudioKit::RESULT_OK)
    {
        SetLastError(result);
        return AudioKit::Sound();
    }
    // Created with LOOP_NORMAL, the sound is still handed out with looping off.
    sound.setMode(AudioKit::MODE_LOOP_OFF);
    return sound;
}
