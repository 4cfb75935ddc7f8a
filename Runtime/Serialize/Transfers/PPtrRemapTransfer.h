#pragma once
// Hands every object reference of an object to an ID functor, optionally writing the answer
// back. Fields that carry meta flags push them for everything below them.
// Out-of-line operations are virtual: the Transfer bodies of the core library's classes are
// compiled against this header but must not link the serialization library, which makes every
// transfer and supplies the implementation.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"

class GenerateIDFunctor
{
public:
    virtual SInt32 GenerateInstanceID(SInt32 instanceID, UInt32 metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};

// --- The temporary remap table of one clone operation ---------------------------------------

struct TempRemapEntry
{
    SInt32 first;   // source instance ID
    SInt32 second;  // clone instance ID
};

// Pairs (source ID, clone ID), always sorted by source ID with at most one pair per source, so
// that every lookup while remapping is a binary search over one contiguous array. Label TempAlloc.
class TempRemapTable
{
public:
    typedef TempRemapEntry* iterator;
    typedef const TempRemapEntry* const_iterator;

    TempRemapTable();

    // Inserts in order; a source already present keeps its first clone ID (inserted = false).
    std::pair<iterator, bool> Insert(SInt32 source, SInt32 clone);
    const_iterator Find(SInt32 source) const;
    void Reserve(size_t count) { m_Entries.reserve(count); }

    iterator begin() { return m_Entries.begin(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }
    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }

private:
    dynamic_array<TempRemapEntry> m_Entries;
};

// Maps source IDs to their clones through the table; IDs not in it come back unchanged.
class RemapFunctorTempRemapTable final : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    SInt32 GenerateInstanceID(SInt32 instanceID, UInt32 metaFlags) override;

private:
    const TempRemapTable& m_Table;
};

class PPtrRemapTransfer
{
public:
    PPtrRemapTransfer(UInt32 flags, bool writeBack);

    UInt32 GetFlags() const { return m_Flags; }
    void SetIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    UInt32 GetCurrentMetaFlags() const { return m_CurrentMetaFlags; }
    bool WritesBack() const { return m_WriteBack; }
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return true; }
    static constexpr bool IsBuildingTypeTree() { return false; }

    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = 0)
    {
        if constexpr (SerializeTraits<T>::kMightContainPPtr)
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }

    template <class T>
    void TransferBasicData(T&)
    {
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, UInt32 metaFlags = 0)
    {
        typedef typename Container::value_type T;
        if constexpr (SerializeTraits<T>::kMightContainPPtr)
        {
            for (auto& element : data)
                SerializeTraits<T>::Transfer(element, *this);
        }
    }

    void Align() {}
    void TransferString(std::string&) {}
    void TransferStringVector(std::vector<std::string>&) {}
    virtual void TransferPPtr(SInt32& instanceID);
    void TransferTypeless(UInt32&, const char*, UInt32 = 0) {}
    void TransferTypelessData(UInt32, void*) {}

    virtual void PushMetaFlag(UInt32 flags);
    virtual void PopMetaFlag();

private:
    UInt32 m_Flags;
    void* m_UserData = nullptr;
    GenerateIDFunctor* m_Functor = nullptr;
    std::vector<UInt32> m_MetaFlags;
    UInt32 m_CurrentMetaFlags = 0;
    bool m_WriteBack;
};
