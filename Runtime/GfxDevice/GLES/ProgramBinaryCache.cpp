/*
 * Names, reads and writes the cache files of linked program binaries. A key hashes the two sources
 * and the two driver texts under two seeds: both hashes make up the file name, and the first also
 * goes into the header, where the reader compares it. The writer lays out the header, the format
 * word and the binary with the low byte of each number first. The reader checks the header against
 * the expected values and the file's exact size before it loads the binary.
 */
#include "Runtime/GfxDevice/GLES/ProgramBinaryCache.h"

#include "Runtime/Core/Files/FileUtilities.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint64_t kFnvPrime = 0x100000001B3ull;

// FNV-1a over each text with its length first, so that moving bytes between the texts changes the hash.
uint64_t HashTexts(uint64_t seed, const std::string* const* texts, size_t count)
{
    uint64_t hash = seed;
    auto mix = [&hash](const void* data, size_t bytes) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < bytes; ++i)
            hash = (hash ^ p[i]) * kFnvPrime;
    };
    for (size_t i = 0; i < count; ++i)
    {
        // Always eight bytes, whatever the width of size_t. The lengths tell the texts "ab", "c"
        // from "a", "bc", whose bytes alone are the same run.
        const uint64_t length = texts[i]->size();
        mix(&length, sizeof(length));
        mix(texts[i]->data(), texts[i]->size());
    }
    return hash;
}

// Low byte first on any machine: 0x01020304 is stored as 04 03 02 01, and Get32 reverses it.
void Put32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// Returns false in every case, so a caller can delete the file and report the miss in one
// statement.
bool Refuse(const std::string& path)
{
    DeleteFileOrDirectory(path);
    return false;
}
} // namespace

ProgramBinaryKey MakeProgramBinaryKey(const std::string& vertexSource, const std::string& fragmentSource,
                                      const std::string& renderer, const std::string& version)
{
    const std::string* texts[] = {&vertexSource, &fragmentSource, &renderer, &version};
    ProgramBinaryKey key;
    key.hash = HashTexts(0xCBF29CE484222325ull, texts, 4);
    // A second seed over the same texts gives the other 64 bits of the file name.
    const uint64_t second = HashTexts(0x84222325CBF29CE4ull, texts, 4);
    // Two hashes of 16 digits each and the terminating NUL.
    char name[33];
    snprintf(name, sizeof(name), "%016llx%016llx", static_cast<unsigned long long>(key.hash),
             static_cast<unsigned long long>(second));
    key.fileName = name;
    return key;
}

bool ReadProgramBinaryFile(const std::string& path, uint64_t hash, uint32_t& format, std::vector<uint8_t>& binary)
{
    // A failed read leaves the binary empty, while `format` keeps its old value until the file has
    // passed the checks.
    binary.clear();
    if (!IsFileCreated(path))
        return false;
    const int64_t size = GetFileLength(path);
    // The smallest size with a whole header and format word is 20 + 4 = 24 bytes.
    if (size < static_cast<int64_t>(kProgramBinaryHeaderBytes + 4))
        return Refuse(path);
    uint8_t header[kProgramBinaryHeaderBytes + 4];
    if (!ReadFileBytes(path, header, sizeof(header)))
        return Refuse(path);
    // The length is checked before the buffer for the whole file is allocated, which bounds that
    // buffer. A length of 100 is accepted only in a file of exactly 124 bytes.
    const uint32_t length = Get32(header + 8);
    const uint64_t storedHash = static_cast<uint64_t>(Get32(header + 12)) | static_cast<uint64_t>(Get32(header + 16)) << 32;
    if (Get32(header) != kProgramBinaryMagic || Get32(header + 4) != kProgramBinaryLayoutVersion ||
        storedHash != hash || length == 0 || length > kProgramBinaryMaxBytes ||
        size != static_cast<int64_t>(kProgramBinaryHeaderBytes + 4 + length))
        return Refuse(path);
    std::vector<uint8_t> whole(static_cast<size_t>(size));
    if (!ReadFileBytes(path, whole.data(), whole.size()))
        return Refuse(path);
    format = Get32(whole.data() + kProgramBinaryHeaderBytes);
    binary.assign(whole.begin() + kProgramBinaryHeaderBytes + 4, whole.end());
    return true;
}

bool WriteProgramBinaryFile(const std::string& path, uint64_t hash, uint32_t format, const std::vector<uint8_t>& binary)
{
    // The same limits as in the reader, which would delete a file that broke them.
    if (binary.empty() || binary.size() > kProgramBinaryMaxBytes)
        return false;
    std::vector<uint8_t> whole(kProgramBinaryHeaderBytes + 4 + binary.size());
    Put32(whole.data(), kProgramBinaryMagic);
    Put32(whole.data() + 4, kProgramBinaryLayoutVersion);
    Put32(whole.data() + 8, static_cast<uint32_t>(binary.size()));
    Put32(whole.data() + 12, static_cast<uint32_t>(hash));
    Put32(whole.data() + 16, static_cast<uint32_t>(hash >> 32));
    Put32(whole.data() + kProgramBinaryHeaderBytes, format);
    memcpy(whole.data() + kProgramBinaryHeaderBytes + 4, binary.data(), binary.size());
    return WriteBytesToFile(whole.data(), whole.size(), path);
}
