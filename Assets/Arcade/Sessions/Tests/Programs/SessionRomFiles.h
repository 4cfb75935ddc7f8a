#pragma once
// What the session ROM writers share: one image written whole into a file, failures said on stderr
// with the tool's name.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace SessionRomFiles
{
inline bool WriteImage(const char* tool, const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
        return false;
    }
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = fclose(file) == 0;
    if (!written || !closed)
        fprintf(stderr, "%s: writing %s failed\n", tool, path.c_str());
    return written && closed;
}
} // namespace SessionRomFiles
