#pragma once
// What a video device delivers, turned into the camera texture's 32-bit BGRA (alpha 255, rows top
// first, width × 4 bytes a row): YUYV (4:2:2, BT.601 studio range), Motion-JPEG frames (through
// libjpeg) and packed RGB. A frame shorter than its format needs, a JPEG that does not decode or
// decodes to another size, and any other format are refused with the reason; out is then untouched.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Media/V4L2Device.h"

bool CanConvertV4L2Format(uint32_t fourcc);
bool ConvertV4L2Frame(const V4L2Format& format, const uint8_t* data, size_t size, std::vector<uint8_t>& out,
                      std::string& error);
