#include "Runtime/Core/Jpeg/JpegMemorySource.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
struct JpegMemorySourceRecord
{
    jpeg_source_mgr pub;
    JOCTET endOfImage[2];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Only called when the data is exhausted: warn and hand the decoder an end-of-image marker.
boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    JpegMemorySourceRecord* source = reinterpret_cast<JpegMemorySourceRecord*>(cinfo->src);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->endOfImage[0] = 0xFF;
    source->endOfImage[1] = JPEG_EOI;
    source->pub.next_input_byte = source->endOfImage;
    source->pub.bytes_in_buffer = 2;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = cinfo->src;
    while (count > (long)source->bytes_in_buffer)
    {
        count -= (long)source->bytes_in_buffer;
        FillInputBuffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= (size_t)count;
}

struct EngineJpegErrors
{
    jpeg_error_mgr pub;
    jmp_buf exit;
    char message[JMSG_LENGTH_MAX];
};

// The library's default error exit ends the process; ours unwinds to the decode call instead.
void ErrorExit(j_common_ptr cinfo)
{
    EngineJpegErrors* errors = reinterpret_cast<EngineJpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    longjmp(errors->exit, 1);
}

// Warnings go to the engine log instead of standard error.
void OutputMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    WarningString(FormatString("JPEG: %s", text));
}

// Everything that allocates or may jump lives here, with only plain locals, so that the jump
// back from the error exit skips no destructor.
bool DecodeWithLibrary(jpeg_decompress_struct& cinfo, EngineJpegErrors& errors, const void* data, size_t size,
                       size_t maximumPixels, DecodedJpeg& out)
{
    if (setjmp(errors.exit))
        return false;
    jpeg_create_decompress(&cinfo);
    SetupJpegMemorySource(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // Starting the decompressor allocates the library's buffers for the claimed size (a
    // progressive image's whole coefficient array among them): the claim is checked first.
    if ((UInt64)cinfo.image_width * (UInt64)cinfo.image_height > (UInt64)maximumPixels)
    {
        out.width = (int)cinfo.image_width;
        out.height = (int)cinfo.image_height;
        out.tooLarge = true;
        return false;
    }
    if (cinfo.jpeg_color_space != JCS_GRAYSCALE)
        cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = (int)cinfo.output_width;
    out.height = (int)cinfo.output_height;
    out.components = cinfo.output_components;
    const size_t stride = (size_t)out.width * (size_t)out.components;
    out.pixels.assign(stride * (size_t)out.height, 0);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        JSAMPROW row = out.pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    out.warnings = (int)cinfo.err->num_warnings;
    return true;
}
} // namespace

void SetupJpegMemorySource(jpeg_decompress_struct* cinfo, const void* data, size_t size)
{
    // Reuse only a record of our own: another source's record has another layout.
    if (!cinfo->src || cinfo->src->init_source != InitSource)
    {
        cinfo->src = static_cast<jpeg_source_mgr*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegMemorySourceRecord)));
    }
    jpeg_source_mgr* source = cinfo->src;
    source->init_source = InitSource;
    source->fill_input_buffer = FillInputBuffer;
    source->skip_input_data = SkipInputData;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = TermSource;
    source->next_input_byte = static_cast<const JOCTET*>(data);
    source->bytes_in_buffer = size;
}

bool DecodeJpegFromMemory(const void* data, size_t size, const std::string& name, size_t maximumPixels,
                          DecodedJpeg& out)
{
    out = DecodedJpeg();
    if (!data || size == 0)
    {
        ErrorString(FormatString("Could not decode JPEG '%s': the data is empty", name.c_str()));
        return false;
    }
    jpeg_decompress_struct cinfo = {};
    EngineJpegErrors errors;
    errors.message[0] = 0;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.output_message = OutputMessage;
    const bool decoded = DecodeWithLibrary(cinfo, errors, data, size, maximumPixels, out);
    jpeg_destroy_decompress(&cinfo);
    if (!decoded && out.tooLarge)
    {
        DecodedJpeg claim;
        claim.width = out.width;
        claim.height = out.height;
        claim.tooLarge = true;
        out = std::move(claim);
        ErrorString(FormatString("Could not decode JPEG '%s': its header claims %d x %d pixels, more than the %zu allowed",
                                 name.c_str(), out.width, out.height, maximumPixels));
    }
    else if (!decoded)
    {
        out = DecodedJpeg();
        ErrorString(FormatString("Could not decode JPEG '%s': %s", name.c_str(), errors.message));
    }
    return decoded;
}
