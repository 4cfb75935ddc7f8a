#pragma once
// The one screenshot writer thread: takes an RGBA image (rows bottom first, as the device reads
// them back) and its path, writes it as an 8-bit RGB PNG and frees it.

#include <cstdint>
#include <string>

template <class T>
class dynamic_array;

// Waits for the previous file to be written, then starts the writer on this one. The pixels are
// taken over (the array is left empty).
void StartScreenshotWriter(const std::string& path, dynamic_array<uint8_t>& rgba, int width, int height);
// Waits until the writer has ended (before scene content is unloaded, and at quit).
void WaitForScreenshotWriter();
