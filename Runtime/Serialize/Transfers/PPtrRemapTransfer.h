#pragma once
// Hands every object reference of an object to an ID functor, optionally writing the answer
// back. Fields that carry meta flags push them for everything below them.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Serialize/Transfers/SerializeTraits.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"

class GenerateIDFunctor
{
public:
    virtual SInt32 GenerateInstanceID(SInt32 instanceID, UInt32 metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};

// Maps old instance IDs to new ones through a table sorted by old ID; unknown IDs stay.
class RemapFunctorTempRemapTable final : public GenerateIDFunctor
{
public:
    typedef std::vector<std::pair<SInt32, SInt32>> RemapTable;
    explicit RemapFunctorTempRemapTable(const RemapTable& table) : m_Table(table) {}
    SInt32 GenerateInstanceID(SInt32 instanceID, UInt32 metaFlags) override;

private:
    const RemapTable& m_Table;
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
    void TransferPPtr(SInt32& instanceID);
    void TransferTypeless(UInt32&, const char*, UInt32 = 0) {}
    void TransferTypelessData(UInt32, void*) {}

    void PushMetaFlag(UInt32 flags);
    void PopMetaFlag();

private:
    UInt32 m_Flags;
    void* m_UserData = nullptr;
    GenerateIDFunctor* m_Functor = nullptr;
    std::vector<UInt32> m_MetaFlags;
    UInt32 m_CurrentMetaFlags = 0;
    bool m_WriteBack;
};
