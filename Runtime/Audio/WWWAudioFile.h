#pragma once
// The kit's file callbacks over a web request: the kit opens the request (its name is the
// request's address) and reads its downloaded bytes as a file whose size is estimated from the
// progress. Every access to the request's bytes is made under its partial-data lock, and no read
// goes past the downloaded size whatever the progress says.

#include <cstddef>

#include "Platform/Audio/AudioKit.h"

int WWWAudioFileOpen(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
int WWWAudioFileClose(void* handle, void* userData);
int WWWAudioFileRead(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData);
int WWWAudioFileSeek(void* handle, unsigned position, void* userData);

// The size the open reports for downloaded bytes at a progress (0 .. 1): downloaded / progress,
// saturating; unknown (no usable progress) is the largest size.
unsigned EstimateWWWAudioFileSize(size_t downloaded, float progress);
