/*
 * Reads and checks the directory of a web file and compares the CRC-32 of the listed files with
 * the expected one. ReadWebFileDirectory parses the entries from the start of the data, puts each
 * name and range through its checks and passes what is left to the stream's AddFile. Failures land
 * in the stream's error, and the result code tells a directory that may still complete from one
 * that cannot. CheckWebFileCRC relies on the directory read before it.
 */
#include "Runtime/Player/WebFiles/FileStream.h"

#include <cctype>

#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/WebFiles/WebFileBlocks.h"
#include "Runtime/Player/WebFiles/WebFileChecksums.h"
#include "Runtime/Player/WebFiles/WebFileReader.h"

namespace
{
bool AllDigits(const char* text, size_t length)
{
    if (length == 0)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        // The cast keeps bytes above 0x7F from reaching isdigit as negative values, which it does
        // not allow.
        if (!isdigit((unsigned char)text[i]))
            return false;
    }
    return true;
}

// "mainData", "level<n>" and "sharedassets<n>.assets", in any letter case.
bool IsPlayerLevelFileName(const std::string& name)
{
    const std::string lower = ToLower(name);
    if (lower == "maindata")
        return true;
    if (lower.size() > 5 && lower.compare(0, 5, "level") == 0 && AllDigits(lower.c_str() + 5, lower.size() - 5))
        return true;
    const char kPrefix[] = "sharedassets";
    const char kSuffix[] = ".assets";
    const size_t prefixLength = sizeof(kPrefix) - 1, suffixLength = sizeof(kSuffix) - 1;
    // The strict comparison leaves at least one character between prefix and suffix:
    // "sharedassets0.assets" has 20, of which 12 and 7 are fixed and one is the digit.
    return lower.size() > prefixLength + suffixLength && lower.compare(0, prefixLength, kPrefix) == 0 &&
           lower.compare(lower.size() - suffixLength, suffixLength, kSuffix) == 0 &&
           AllDigits(lower.c_str() + prefixLength, lower.size() - prefixLength - suffixLength);
}
} // namespace

bool IsAcceptableWebFileEntryName(const std::string& name, std::string& reason)
{
    if (name.empty())
    {
        reason = "the name is empty";
        return false;
    }
    if (name == "." || name == "..")
    {
        reason = "the name is a folder reference";
        return false;
    }
    for (char c : name)
    {
        if (c == '/' || c == '\\')
        {
            reason = "the name contains a path separator";
            return false;
        }
        if ((unsigned char)c < 0x20 || c == 0x7F)
        {
            reason = "the name contains a control character";
            return false;
        }
    }
    // Entry names go one per line into the cache's information file: "__info" and "__lock"
    // are the cache's own.
    if (name == "__info" || name == "__lock")
    {
        reason = "the name is reserved by the cache";
        return false;
    }
    if (IsPlayerLevelFileName(name))
    {
        reason = "the name would shadow one of the player's own level files";
        return false;
    }
    return true;
}

int ReadWebFileDirectory(FileStream& stream, const uint8_t* data, size_t length)
{
    // Held for the whole rebuild, AddFile calls included, so a reader that takes the mutex does
    // not see half a list.
    Mutex::AutoLock lock(stream.GetMutex());
    stream.GetDirectory().clear();

    WebFileReader reader(data, data + length);
    uint32_t count = 0;
    if (!reader.ReadUInt32(count))
    {
        stream.SetError("Invalid Corva Web File (Can't read Directory).");
        return kWebFileDirectoryIncomplete;
    }
    const uint32_t dataSize = stream.GetExpectedSize();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string name;
        uint32_t offset = 0, size = 0;
        if (!reader.ReadText(name) || !reader.ReadUInt32(offset) || !reader.ReadUInt32(size))
        {
            // Drops the entries added before the failure, so a partial directory is not left
            // behind.
            stream.GetDirectory().clear();
            stream.SetError("Invalid Corva Web File (Can't read Directory).");
            return kWebFileDirectoryIncomplete;
        }
        std::string reason;
        if (!IsAcceptableWebFileEntryName(name, reason))
        {
            stream.GetDirectory().clear();
            stream.SetError(FormatString("Invalid Corva Web File (refused file name \"%s\": %s).", name.c_str(),
                                         reason.c_str()));
            // Invalid rather than incomplete: RefreshInMemoryDirectory clears the error for an
            // incomplete result but keeps this one.
            return kWebFileDirectoryInvalid;
        }
        // Offset plus size must neither wrap nor pass the end of the data.
        if (uint64_t(offset) + size > dataSize)
        {
            stream.GetDirectory().clear();
            stream.SetError(FormatString(
                "Invalid Corva Web File (file \"%s\" at offset %u with size %u lies outside the %u bytes of data).",
                name.c_str(), offset, size, dataSize));
            return kWebFileDirectoryInvalid;
        }
        // The end fits in 32 bits, as the check above bounds it by dataSize. AddFile may still
        // leave the entry out when its bytes have not arrived.
        stream.AddFile(name, offset, offset + size);
    }
    return kWebFileDirectoryRead;
}

std::string FormatWebFileCRCMismatch(uint32_t expected, uint32_t calculated)
{
    return FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                        expected, calculated);
}

void CheckWebFileCRC(FileStream& stream)
{
    if (stream.GetExpectedCRC() == 0)
        return;
    uint32_t crc = 0xFFFFFFFFu;
    {
        Mutex::AutoLock lock(stream.GetMutex());
        for (const WebFileEntry& entry : stream.GetDirectory())
        {
            // Disk-cache entries have no blocks and add nothing to the sum.
            if (!entry.blocks)
                continue;
            // The running value passes through the pieces and entries in directory order, as if
            // the files were one text; the directory's own bytes are not included.
            entry.blocks->Visit(entry.start, entry.end,
                                [&crc](const uint8_t* piece, size_t count) { crc = CRC32Update(crc, piece, count); });
        }
    }
    crc = ~crc;
    if (crc != stream.GetExpectedCRC())
        stream.SetError(FormatWebFileCRCMismatch(stream.GetExpectedCRC(), crc));
}
