#pragma once
// Option flags carried by every transfer and meta flags carried by every field.

#include "Runtime/Core/BaseTypes.h"

enum TransferOptions : UInt32
{
    kTransferNone = 0,
    // References travel as (file ID, path ID) pairs relative to the file being read or written.
    kTransferFileReferences = 0x1,
    // Type trees only: nodes marked kMetaNotIndexed take index -1.
    kTransferSkipNotIndexed = 0x20,
    kTransferFromSerializedFile = 0x100,
    kTransferSwappedByteOrder = 0x200,
    kTransferInMemoryCopy = 0x4000,
    // A read made in creation mode 1, which may run on the loading thread.
    kTransferThreadedRead = 0x800000,
    kTransferBuiltinResources = 0x1000000,
};

enum TransferMetaFlags : UInt32
{
    kMetaNone = 0,
    kMetaFileReferenceMember = 0x1,
    kMetaStrongReference = 0x40,
    kMetaNotIndexed = 0x1000,
    kMetaAlignBytes = 0x4000,
    kMetaAnyChildAligned = 0x8000,
};
