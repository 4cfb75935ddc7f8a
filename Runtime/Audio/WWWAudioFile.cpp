/*
 * Lets the audio kit read a web request's downloaded bytes as if they were a file. A successful
 * open makes a record with a read position that starts at zero; read advances it and seek replaces
 * it. Open, read and seek hold the request's partial-data lock from the size check until they are
 * done with the bytes, and unlock on each way out after it. The close frees the record and leaves
 * the request alone.
 */
#include "Runtime/Audio/WWWAudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Player/WebRequest/WWW.h"

namespace
{
struct WWWFileHandle
{
    WWW* request;
    unsigned position;
    unsigned estimatedSize;
};
} // namespace

unsigned EstimateWWWAudioFileSize(size_t downloaded, float progress)
{
    // The negated comparison also catches NaN. An infinite progress needs its own test, since its
    // inverse would be 0.
    if (!(progress > 0.0f) || !std::isfinite(progress))
        return 0xFFFFFFFFu;
    // For example, 1000 bytes at progress 0.25 give 4000.
    const unsigned estimate = DoubleToUInt32Saturated((1.0 / (double)progress) * (double)downloaded);
    // A progress above 1 would make the file shorter than what is already there.
    const unsigned have = downloaded > 0xFFFFFFFFu ? 0xFFFFFFFFu : (unsigned)downloaded;
    return std::max(estimate, have);
}

int WWWAudioFileOpen(const char* name, int, unsigned* fileSize, void** handle, void** userData)
{
    WWW* request = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (!request)
        return AudioKit::RESULT_INVALID_PARAM;
    request->LockPartialData();
    const size_t downloaded = request->GetPartialSize();
    // Nothing has been allocated yet, so a not-ready open leaves no record to close.
    if (downloaded == 0)
    {
        request->UnlockPartialData();
        return AudioKit::RESULT_NOT_READY;
    }
    const unsigned estimate = EstimateWWWAudioFileSize(downloaded, request->GetProgress());
    WWWFileHandle* record = NewObjectWithLabel<WWWFileHandle>(kMemAudio, WWWFileHandle{request, 0u, estimate});
    if (fileSize)
        *fileSize = estimate;
    if (handle)
        *handle = request;
    if (userData)
        *userData = record;
    request->UnlockPartialData();
    return AudioKit::RESULT_OK;
}

int WWWAudioFileClose(void* handle, void* userData)
{
    if (handle && userData)
        DeleteObjectWithLabel(static_cast<WWWFileHandle*>(userData), kMemAudio);
    return handle ? AudioKit::RESULT_OK : AudioKit::RESULT_INVALID_PARAM;
}

int WWWAudioFileRead(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData)
{
    WWWFileHandle* record = static_cast<WWWFileHandle*>(userData);
    if (bytesRead)
        *bytesRead = 0;
    if (!handle || !record)
        return AudioKit::RESULT_INVALID_PARAM;
    WWW* request = record->request;
    request->LockPartialData();
    const size_t downloaded = request->GetPartialSize();
    // This check must come before the subtraction below, which is unsigned and would wrap to a
    // huge count.
    if (downloaded < record->position)
    {
        request->UnlockPartialData();
        return AudioKit::RESULT_NOT_READY;
    }
    const size_t available = downloaded - record->position;
    // The minimum is taken in size_t, so the result fits in unsigned because sizeBytes does.
    const unsigned count = (unsigned)std::min<size_t>(available, sizeBytes);
    if (count > 0)
        std::memcpy(buffer, request->GetPartialData() + record->position, count);
    record->position += count;
    request->UnlockPartialData();
    if (bytesRead)
        *bytesRead = count;
    // A short read still delivers its bytes and count along with the end-of-file result.
    return count < sizeBytes ? AudioKit::RESULT_FILE_EOF : AudioKit::RESULT_OK;
}

int WWWAudioFileSeek(void* handle, unsigned position, void* userData)
{
    WWWFileHandle* record = static_cast<WWWFileHandle*>(userData);
    if (!handle || !record)
        return AudioKit::RESULT_INVALID_PARAM;
    WWW* request = record->request;
    request->LockPartialData();
    const size_t downloaded = request->GetPartialSize();
    // Seeking exactly to the downloaded size is allowed. On failure the old position stays.
    if (position > downloaded || position > record->estimatedSize)
    {
        request->UnlockPartialData();
        return AudioKit::RESULT_FILE_COULDNOTSEEK;
    }
    record->position = position;
    request->UnlockPartialData();
    return AudioKit::RESULT_OK;
}
