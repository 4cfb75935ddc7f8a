/*
 * Reads strings, references, raw blocks and resource-image arrays back from a stream, in step with
 * the layout the write transfer produces. Sizes are checked against the bytes left before anything
 * is resized, and a refused one leaves the value empty and the stream marked failed. While a
 * resource image is active, an array's place in the stream holds a size and an offset instead of
 * elements.
 */
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Serialize/Transfers/FileReferences.h"

void BinaryReadTransfer::RefuseField(const char* what, long long value)
{
    ErrorString(FormatString("Refusing field '%s' of '%s': %s %lld does not fit in the %zu bytes left",
                             m_FieldName ? m_FieldName : "", m_Stream.GetCacher()->GetPathName().c_str(), what, value,
                             m_Stream.GetRemaining()));
    m_Stream.MarkFailed();
}

void BinaryReadTransfer::TransferString(std::string& data)
{
    // Checked first, because the words that follow are then a size and an offset, not a length and
    // characters.
    if (m_Stream.HasActiveResourceImage())
    {
        ReadResourceImageArray(data);
        return;
    }
    size_t length;
    if (!ReadCount(1, length))
    {
        data.clear();
        return;
    }
    data.resize(length);
    if (length > 0)
        m_Stream.ReadDirect(data.data(), length);
}

void BinaryReadTransfer::TransferStringVector(std::vector<std::string>& data)
{
    if (m_Stream.HasActiveResourceImage())
    {
        ReadResourceImageArray(data);
        return;
    }
    size_t count;
    // Each string takes at least its 4-byte length, so 40 bytes left allow at most 10 strings.
    if (!ReadCount(4, count))
    {
        data.clear();
        return;
    }
    data.resize(count);
    for (std::string& element : data)
    {
        TransferString(element);
        Align();
    }
}

void BinaryReadTransfer::TransferPPtr(SInt32& instanceID)
{
    // Both words are read whatever the flags, keeping later fields in place. Without file
    // references the first is the instance ID itself and the second is dropped.
    SInt32 fileID = 0, pathID = 0;
    m_Stream.Read(fileID);
    m_Stream.Read(pathID);
    instanceID = (m_Flags & kTransferFileReferences) ? FileReferenceToInstanceID(fileID, pathID) : fileID;
}

void BinaryReadTransfer::ReadTypelessDataSize(UInt32& byteCount)
{
    m_Stream.Read(byteCount);
    if (byteCount <= m_Stream.GetRemaining())
        return;
    // A stream that already failed can still hand out bytes of its locked block: never trust them.
    if (!m_Stream.IsOutOfBounds())
        RefuseField("byte count", byteCount);
    // Zero keeps a caller that sizes its buffer from this count from allocating for a refused one.
    byteCount = 0;
}

void BinaryReadTransfer::TransferTypeless(UInt32& byteCount, const char* name, UInt32 metaFlags)
{
    const char* outer = m_FieldName;
    // Set for the duration of the read so a refusal names this field, then put back for the
    // enclosing one.
    m_FieldName = name;
    ReadTypelessDataSize(byteCount);
    m_FieldName = outer;
}

void BinaryReadTransfer::ReadTypelessData(UInt32 byteCount, void* destination)
{
    if (byteCount > 0)
    {
        if (destination)
            m_Stream.ReadDirect(destination, byteCount);
        else
            m_Stream.Skip(byteCount);
    }
    // The writer pads an empty block too; skipping the padding the same way keeps the two in step.
    Align();
}

void BinaryReadTransfer::ReadResourceImageArray(dynamic_array<UInt8>& data)
{
    UInt32 size = 0, offset = 0;
    m_Stream.Read(size);
    m_Stream.Read(offset);
    const UInt8* bytes = m_Stream.ResolveResourceImageData(offset, size);
    // Cleared only after the lookup, which needs the active image, and before returning so the
    // next array is read normally.
    m_Stream.ClearActiveResourceImage();
    // The array is handed the image's own bytes, so the image has to outlive it.
    if (bytes)
        data.assign_external(const_cast<UInt8*>(bytes), const_cast<UInt8*>(bytes) + size);
    else
        data.clear();
}

const UInt8* BinaryReadTransfer::ReadResourceImageElements(size_t elementSize, size_t& count)
{
    UInt32 elements = 0, offset = 0;
    m_Stream.Read(elements);
    m_Stream.Read(offset);
    // Multiplied in 64 bits: 0x40000000 elements of 8 bytes would wrap to 0 in 32 bits and pass as
    // an empty range.
    const UInt64 size = (UInt64)elements * elementSize;
    const UInt8* bytes = m_Stream.IsOutOfBounds() || size > SIZE_MAX
                             ? nullptr
                             : m_Stream.ResolveResourceImageData(offset, (size_t)size);
    m_Stream.ClearActiveResourceImage();
    if (!bytes)
    {
        // The image lookup has logged which file's image lacks the range.
        count = 0;
        m_Stream.MarkFailed();
        return nullptr;
    }
    count = elements;
    return bytes;
}
