#pragma once
// The set of every script's instance ID, serialized as a "set" of "PPtr<MonoScript>".

#include <set>

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

// A reference to a script asset by instance ID; the script class itself lives with the script
// components.
struct MonoScriptReference
{
    int instanceID = 0;
    int GetInstanceID() const { return instanceID; }
    void SetInstanceID(int id) { instanceID = id; }
    bool operator<(const MonoScriptReference& other) const { return instanceID < other.instanceID; }
    static const char* GetTypeString() { return "PPtr<MonoScript>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferReferenceID(*this, transfer);
    }
};

typedef std::set<MonoScriptReference> MonoScriptSet;

// A count and the references in set order; the remap pass replaces each reference it rewrites.
template <>
struct SerializeTraits<MonoScriptSet>
{
    static const char* GetTypeString() { return "set"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSerializedSize = 4;
    template <class TransferFunction>
    static void Transfer(MonoScriptSet& data, TransferFunction& transfer)
    {
        std::vector<MonoScriptReference> references(data.begin(), data.end());
        transfer.TransferSTLStyleArray(references);
        if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
            data = MonoScriptSet(references.begin(), references.end());
    }
};
