#pragma once
// The on-disk cache of linked program binaries, one file per program variant. The files are outside
// input: each starts with a header (magic, layout version, binary length, a hash over the variant's two
// final sources and the GL renderer and version texts) before the GL format word and the binary, and a
// file that does not match its header exactly is deleted instead of being handed to the driver.

#include <cstdint>
#include <string>
#include <vector>

struct ProgramBinaryKey
{
    std::string fileName; // 32 hexadecimal characters
    uint64_t hash = 0;
};

ProgramBinaryKey MakeProgramBinaryKey(const std::string& vertexSource, const std::string& fragmentSource,
                                      const std::string& renderer, const std::string& version);

constexpr uint32_t kProgramBinaryMagic = 0x42505643u; // "CVPB"
constexpr uint32_t kProgramBinaryLayoutVersion = 1;
constexpr size_t kProgramBinaryHeaderBytes = 20; // magic, layout version, length, hash (8)
// Binaries above this size are not believed.
constexpr uint32_t kProgramBinaryMaxBytes = 64u << 20;

// The file's format word and binary when the file exists and matches `hash`; false otherwise, and a file
// that exists but does not match is deleted.
bool ReadProgramBinaryFile(const std::string& path, uint64_t hash, uint32_t& format, std::vector<uint8_t>& binary);
// False when the file cannot be written (the cache is then skipped for this variant).
bool WriteProgramBinaryFile(const std::string& path, uint64_t hash, uint32_t format, const std::vector<uint8_t>& binary);
