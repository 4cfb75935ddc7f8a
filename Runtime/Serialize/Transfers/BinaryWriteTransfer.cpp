/*
 * Writes strings, references and raw blocks in the layout the read transfer expects, each count
 * ahead of its data.
 */
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"

#include "Runtime/Serialize/Transfers/FileReferences.h"

void BinaryWriteTransfer::TransferString(std::string& data)
{
    const SInt32 length = (SInt32)data.size();
    m_Stream.Write(length);
    m_Stream.WriteDirect(data.data(), data.size());
}

void BinaryWriteTransfer::TransferStringVector(std::vector<std::string>& data)
{
    const SInt32 count = (SInt32)data.size();
    m_Stream.Write(count);
    for (std::string& element : data)
    {
        // Padding follows each string: "ab" takes 4 + 2 + 2 bytes.
        TransferString(element);
        Align();
    }
}

void BinaryWriteTransfer::TransferPPtr(SInt32& instanceID)
{
    SInt32 fileID = instanceID;
    // Without file references the instance ID goes out as is, with a zero second word.
    SInt32 pathID = 0;
    if (m_Flags & kTransferFileReferences)
        InstanceIDToFileReference(instanceID, fileID, pathID);
    m_Stream.Write(fileID);
    m_Stream.Write(pathID);
}

void BinaryWriteTransfer::WriteTypelessData(UInt32 byteCount, const void* data)
{
    if (byteCount > 0)
        m_Stream.WriteDirect(data, byteCount);
    Align();
}
