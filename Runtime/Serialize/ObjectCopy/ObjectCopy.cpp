/*
 * Copies an object by writing it to a byte buffer and reading the bytes into another object of the
 * same class, then running that object's after-load step. Writing and reading can also be called
 * on their own, provided both get the same flags. A separate part gathers instance IDs by running
 * the reference remapper with a functor that records strong references and returns each ID
 * unchanged.
 */
#include "Runtime/Serialize/ObjectCopy/ObjectCopy.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Streams/SerializeLabels.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
constexpr int kAwakeFromLoadInstantiated = 4;

void BuildTypeTreeOf(Object& object, TypeTree& tree)
{
    TypeTreeBuilder builder(kTransferInMemoryCopy, tree);
    object.BuildTypeTree(builder);
}
} // namespace

void WriteObjectToBuffer(Object& object, dynamic_array<UInt8>& buffer, UInt32 flags)
{
    buffer.clear();
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer(flags, BinaryWriteTransfer::kRunningPlatform);
    transfer.GetStream().Init(writer);
    object.SerializeWrite(transfer);
    // Taken before Finish so it can be compared with the final buffer size; a difference means
    // bytes were lost or left over.
    const size_t position = transfer.GetStream().GetPosition();
    if (!transfer.GetStream().Finish() || position != buffer.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromBuffer(Object& object, dynamic_array<UInt8>& buffer, UInt32 flags)
{
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(flags);
    transfer.GetStream().Init(reader, 0, buffer.size());
    object.SerializeRead(transfer);
    const size_t end = transfer.GetStream().End();
    // A stream that ends past the buffer counts as an error too, as with a buffer cut short. The
    // object is not restored to its earlier state.
    if (end > buffer.size() || transfer.HasFailed())
        ErrorString("Error while reading serialized data.");
}

void CopySerializedObject(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    if (source.IsScriptObject())
    {
        // Two script components of one class can still carry different managed fields.
        TypeTree sourceTree, destinationTree;
        BuildTypeTreeOf(source, sourceTree);
        BuildTypeTreeOf(destination, destinationTree);
        if (!TypeTreesAreEqual(sourceTree, destinationTree))
        {
            ErrorString("Source and Destination Types do not match");
            return;
        }
    }
    dynamic_array<UInt8> buffer(kSerializeTempLabel);
    WriteObjectToBuffer(source, buffer, kTransferInMemoryCopy);
    ReadObjectFromBuffer(destination, buffer, kTransferInMemoryCopy);
    destination.OnAfterLoad(kAwakeFromLoadInstantiated);
}

SInt32 IDCollectorFunctor::GenerateInstanceID(SInt32 instanceID, UInt32 metaFlags)
{
    if (!(metaFlags & kMetaStrongReference))
        return instanceID;
    Object* object = ResolvePPtr(instanceID, Object::ClassID);
    // An ID that resolves to no object is left out of the set.
    if (!object)
        return instanceID;
    // Inserting before the descent is what ends cycles: with A to B to A, the second visit to A
    // finds it in the set and returns.
    if (!m_IDs->insert(instanceID).second)
        return instanceID;
    PPtrRemapTransfer transfer(0, false);
    transfer.SetIDFunctor(this);
    object->RemapReferences(transfer);
    return instanceID;
}

void CollectReferencedIDs(Object& object, std::set<SInt32>& ids)
{
    IDCollectorFunctor collector(ids);
    // Entering through the functor with a strong flag puts the object itself in the set, under the
    // same rules as its references.
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaStrongReference);
}
