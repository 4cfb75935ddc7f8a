#pragma once
// The engine's one PNG writer: 8-bit RGB or RGBA rows into PNG bytes, for the image encoders
// (textures, screenshots through them), the screenshot writer, the application's headless frames and
// the arcade runner, and a reader of PNG bytes into RGBA rows for pictures that are no texture. It stands on libpng alone, so tools link it without the engine.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Receives the bytes in order as libpng produces them; false (nothing more can be taken) ends the
// writing as a failure.
using PngByteSink = bool (*)(void* context, const uint8_t* bytes, size_t count);

// The library's own compression level (zlib's default).
constexpr int kPngDefaultCompression = -1;

// rows[0] is the file's first (top) row, each width * channels bytes: 3 for RGB, 4 for RGBA.
// compressionLevel is zlib's 0..9 or kPngDefaultCompression. False when the library refused or
// the sink took no more.
bool WritePngRows(const uint8_t* const* rows, int width, int height, int channels, int compressionLevel,
                  PngByteSink sink, void* context);

// How hard a file's writer works at making it small; the pixels are the same either way. Smallest:
// zlib's default level, each row's filter chosen by trying all five (files that are kept). Fastest:
// zlib's fastest level and no row filter, for frames written by the hundred in a run (the
// application's --png frames, arcade-run's): about a quarter of the time, files two to three times
// larger.
enum class PngEffort
{
    Smallest,
    Fastest,
};

// Writes RGBA rows (top first) as an 8-bit RGB (channels 3) or RGBA (channels 4) PNG file.
bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, int channels,
                  std::string& error, PngEffort effort = PngEffort::Smallest);

// Decodes PNG bytes held in memory into 8-bit RGBA rows, top row first. False with the reason (and
// nothing written) when libpng does not read the bytes or the picture has more than maximumPixels
// pixels.
bool ReadPngRGBA(const uint8_t* bytes, size_t size, size_t maximumPixels, std::vector<uint8_t>& rgba, int& width,
                 int& height, std::string& error);
