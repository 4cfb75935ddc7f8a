#pragma once
// A user stream's frames: the caller's PCM read callback, asked for at most the creation info's
// decode-buffer size of frames at a time, and its set-position callback on a seek. Runs on the
// mixer thread (inside the mixer's callback gate).

#include <memory>

#include "Platform/Audio/AudioKit.h"
#include "Platform/Audio/Decoding/SoundDecoder.h"

namespace AudioKit
{
// Null when the piece buffer cannot be had.
std::unique_ptr<SoundDecoder> MakeUserPcmDecoder(Sound sound, const CreateSoundExInfo& info, const DecodedFormat& format,
                                                 unsigned pieceFrames);
} // namespace AudioKit
