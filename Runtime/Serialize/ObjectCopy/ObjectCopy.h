#pragma once
// Copying an object's stored state into another object of its class through a memory buffer,
// and collecting everything an object keeps alive through its strong references.

#include <set>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"

class Object;

void CopySerializedObject(Object& source, Object& destination);
void WriteObjectToBuffer(Object& object, dynamic_array<UInt8>& buffer, UInt32 flags);
void ReadObjectFromBuffer(Object& object, dynamic_array<UInt8>& buffer, UInt32 flags);

// Walks strong references depth-first, loading objects as needed; each object is entered once.
class IDCollectorFunctor final : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<SInt32>& ids) : m_IDs(&ids) {}
    SInt32 GenerateInstanceID(SInt32 instanceID, UInt32 metaFlags) override;

private:
    std::set<SInt32>* m_IDs;
};

// The object itself and everything it strongly references.
void CollectReferencedIDs(Object& object, std::set<SInt32>& ids);
