// Feeds arbitrary bytes to LoadImageIntoTexture. Pictures whose header asks for more than 4
// Mpixel are skipped: their block alone would pass the fuzzer's memory limit, and the size
// limits themselves are covered by the unit tests.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/ImageDecoders.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
const uint64_t kMaxPixels = 4u << 20;

// The cast keeps a first byte of 128 or more from being shifted into the sign bit of an int.
uint32_t BigEndian32(const uint8_t* p) { return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// base must stay the first member: QuietExit casts the jpeg_error_mgr pointer back to this struct.
struct QuietError
{
    jpeg_error_mgr base;
    jmp_buf jump;
};

// libjpeg's own handler would end the process, and an error_exit must not return, so it jumps back
// to JpegTooLarge.
void QuietExit(j_common_ptr info) { longjmp(reinterpret_cast<QuietError*>(info->err)->jump, 1); }
void QuietOutput(j_common_ptr) {}

bool JpegTooLarge(const uint8_t* data, size_t size)
{
    jpeg_decompress_struct info;
    QuietError error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = QuietExit;
    error.base.output_message = QuietOutput;
    // volatile keeps the value defined after a longjmp. A header that fails to parse leaves it
    // false, so broken files still reach the loader.
    volatile bool large = false;
    if (setjmp(error.jump) == 0)
    {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data, (unsigned long)size);
        if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK)
            large = (uint64_t)info.image_width * info.image_height > kMaxPixels;
    }
    jpeg_destroy_decompress(&info);
    return large;
}

bool TooLarge(const uint8_t* data, size_t size)
{
    // A PNG has its width at byte 16 and its height at byte 20, hence the 24 bytes. The product is
    // taken in 64 bits, where two 32-bit sizes cannot overflow.
    if (size >= 24 && data[0] == 0x89 && data[1] == 'P')
        return (uint64_t)BigEndian32(data + 16) * BigEndian32(data + 20) > kMaxPixels;
    return size >= 2 && data[0] == 0xFF && data[1] == 0xD8 && JpegTooLarge(data, size);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initialiser runs once per process, so later inputs skip the class set-up.
    static const bool initialized = [] {
        RegisterTextureClasses();
        RegisterEngineClassCallbacks();
        Object::InitializeAllClasses();
        return true;
    }();
    (void)initialized;
    if (TooLarge(data, size))
        return 0;
    Texture2D* texture = CreateTexture2D(kMemTexture);
    texture->InitTexture(4, 4, kTexFormatARGB32, 1, 1);
    // The input's length picks the last argument, so the fuzzer can reach both of its values.
    LoadImageIntoTexture(*texture, data, size, false, (size & 1) != 0);
    DestroySingleObject(texture);
    return 0;
}
