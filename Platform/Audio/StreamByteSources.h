#pragma once
// The byte sources the kit adds to the decoder's: the caller's four file callbacks (a download
// arriving while it plays), and a read-ahead buffer of the stream buffer size (memory type 1)
// between a file or callbacks and a stream's decoder.

#include <memory>

#include "Platform/Audio/AudioKit.h"
#include "Platform/Audio/Decoding/SoundDecoder.h"

namespace AudioKit
{
// Opens through the callbacks: null with the open callback's result (54 while nothing arrived).
std::unique_ptr<ByteSource> MakeCallbackByteSource(const char* name, bool unicode, const CreateSoundExInfo& info,
                                                   int& result);
// Null with 43 when the buffer cannot be had.
std::unique_ptr<ByteSource> MakeBufferedByteSource(std::unique_ptr<ByteSource> inner, unsigned bufferBytes,
                                                   int& result);
} // namespace AudioKit
