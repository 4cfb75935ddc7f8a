/*
 * Decodes raw LZMA1 data through liblzma, with an allocator that lends one kept buffer of 8388608
 * bytes to one request at a time. Init turns the five property bytes into a decoder and bounds its
 * dictionary, Decode runs it over the caller's buffers and reports how much was used, and End
 * gives everything back. The shared buffer and its in-use flag are guarded by one lock, so
 * decoders on several threads may compete for it.
 */
#include "Runtime/Player/WebFiles/LzmaDecoder.h"

#include <lzma.h>

#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/Core/Threads/Mutex.h"

struct LzmaDecoderState
{
    lzma_stream stream = LZMA_STREAM_INIT;
};

namespace
{
Mutex& SharedBufferLock()
{
    static Mutex lock;
    return lock;
}
// Both are read and changed under SharedBufferLock only.
void* g_SharedBuffer = nullptr;
bool g_SharedBufferInUse = false;

void* LzmaAllocate(void*, size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    const size_t total = count * size;
    // An exact match is needed. When the buffer is taken or cannot be had, the request falls
    // through to a block of its own.
    if (total == kLzmaSharedBufferSize)
    {
        Mutex::AutoLock lock(SharedBufferLock());
        if (!g_SharedBufferInUse)
        {
            if (!g_SharedBuffer)
                g_SharedBuffer = MallocWithLabel(kLzmaSharedBufferSize, 16, kMemFile,
                                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
            if (g_SharedBuffer)
            {
                g_SharedBufferInUse = true;
                return g_SharedBuffer;
            }
        }
    }
    return MallocWithLabel(total, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void LzmaFree(void*, void* block)
{
    if (!block)
        return;
    {
        Mutex::AutoLock lock(SharedBufferLock());
        if (block == g_SharedBuffer)
        {
            // Marked free but kept, so the next decoder can take it without a new allocation.
            g_SharedBufferInUse = false;
            return;
        }
    }
    FreeWithLabel(block, kMemFile);
}

// Has static storage, as liblzma uses it through the pointer in each stream until End.
const lzma_allocator kAllocator = {LzmaAllocate, LzmaFree, nullptr};

CORVA_REGISTER_STATIC_INIT(nullptr, ReleaseLzmaSharedBuffer, 0);
} // namespace

void ReleaseLzmaSharedBuffer()
{
    Mutex::AutoLock lock(SharedBufferLock());
    if (g_SharedBuffer && !g_SharedBufferInUse)
    {
        FreeWithLabel(g_SharedBuffer, kMemFile);
        g_SharedBuffer = nullptr;
    }
}

bool IsLzmaSharedBufferInUse()
{
    Mutex::AutoLock lock(SharedBufferLock());
    return g_SharedBufferInUse;
}

LzmaDecoder::~LzmaDecoder()
{
    End();
}

bool LzmaDecoder::Init(const uint8_t properties[5], uint32_t uncompressedSize, int& errorCode)
{
    // Lets Init run again on a used decoder, and leaves it uninitialised when a later step fails.
    End();
    lzma_filter filters[2] = {};
    filters[0].id = LZMA_FILTER_LZMA1EXT;
    lzma_ret ret = lzma_properties_decode(&filters[0], &kAllocator, properties, 5);
    if (ret != LZMA_OK)
    {
        errorCode = int(ret);
        return false;
    }
    // liblzma allocated the options through kAllocator, so each way out from here frees them with
    // LzmaFree.
    lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
    // No match reaches further back than the data itself, so a dictionary larger than the
    // data is never needed.
    if (options->dict_size > uncompressedSize)
        options->dict_size = uncompressedSize < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : uncompressedSize;
    // Checked after the cut above: a header asking for 4 GiB passes when the data has 1000 bytes,
    // since the dictionary is then the 4096-byte minimum.
    if (options->dict_size > kLzmaMaxDictionarySize)
    {
        LzmaFree(nullptr, options);
        errorCode = int(LZMA_MEMLIMIT_ERROR);
        return false;
    }
    // Accepts an end marker as well, although the size is given.
    options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    options->ext_size_low = uncompressedSize;
    options->ext_size_high = 0;
    filters[1].id = LZMA_VLI_UNKNOWN;

    LzmaDecoderState* state = new (std::nothrow) LzmaDecoderState;
    if (!state)
    {
        LzmaFree(nullptr, options);
        errorCode = int(LZMA_MEM_ERROR);
        return false;
    }
    state->stream.allocator = &kAllocator;
    ret = lzma_raw_decoder(&state->stream, filters);
    LzmaFree(nullptr, options);
    if (ret != LZMA_OK)
    {
        lzma_end(&state->stream);
        delete state;
        errorCode = int(ret);
        return false;
    }
    m_Stream = state;
    return true;
}

LzmaDecoder::Result LzmaDecoder::Decode(const uint8_t* input, size_t inputLength, uint8_t* output,
                                        size_t outputLength, size_t& consumed, size_t& produced)
{
    consumed = produced = 0;
    if (!m_Stream)
        return kResultError;
    lzma_stream& stream = m_Stream->stream;
    stream.next_in = input;
    stream.avail_in = inputLength;
    stream.next_out = output;
    stream.avail_out = outputLength;
    const lzma_ret ret = lzma_code(&stream, LZMA_RUN);
    // liblzma lowers the two avail fields as it works, so the differences are the counts.
    consumed = inputLength - stream.avail_in;
    produced = outputLength - stream.avail_out;
    // LZMA_BUF_ERROR only says no progress was possible with these buffers.
    if (ret == LZMA_OK || ret == LZMA_STREAM_END || ret == LZMA_BUF_ERROR)
        return kResultOK;
    return kResultError;
}

void LzmaDecoder::End()
{
    if (!m_Stream)
        return;
    lzma_end(&m_Stream->stream);
    delete m_Stream;
    m_Stream = nullptr;
}
