#pragma once
#include <cstdint>
#include <string>

// Writes RGBA rows (top first) as an 8-bit RGB (channels 3) or RGBA (channels 4) PNG file.
bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, int channels,
                  std::string& error);
