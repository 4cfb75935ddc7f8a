#pragma once
// What SDL's disk audio driver wrote: the raw float samples of its output file, for the tests that
// hear the mix through the real output path.

#include <cstdio>
#include <optional>
#include <vector>

// The file's floats, every channel interleaved as the driver wrote them; none when it cannot be
// opened.
inline std::optional<std::vector<float>> ReadDiskOutputFile(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return std::nullopt;
    std::vector<float> values;
    float buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, sizeof(float), 4096, file)) > 0)
        values.insert(values.end(), buffer, buffer + got);
    std::fclose(file);
    return values;
}
