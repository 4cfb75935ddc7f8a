#pragma once
// References between engine objects. A PPtr<T> holds an instance ID and resolves it through
// the instance-ID map, loading objects that live in files on demand. A CachedObjectRef holds the
// resolved pointer once it was followed, or the instance ID (with bit 0 set) until then.
// In a file both are written as the pair "m_FileID", "m_PathID".

#include <cstdint>
#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

// The object for an instance ID (loaded when it lives in a file), or null. An object of another
// class than expectedClassID is not handed out: references read from files are not trusted to
// name the class they claim.
Object* ResolvePPtr(int instanceID, int expectedClassID);

template <class T>
class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(int instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    T* Resolve() const
    {
        // The common case inline: a live object of the expected class.
        Object* object = FindInstanceID(m_InstanceID);
        if (object && (T::ClassID == Object::ClassID || Object::IsDerivedFrom(object->GetClassID(), T::ClassID)))
            return static_cast<T*>(object);
        return static_cast<T*>(ResolvePPtr(m_InstanceID, T::ClassID));
    }
    operator T*() const { return Resolve(); }
    T* operator->() const { return Resolve(); }
    T& operator*() const { return *Resolve(); }
    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }

    static const char* GetTypeString()
    {
        // Appended in place: the moved temporaries of a chain of + make GCC 12 see a copy past the
        // short-string buffer (a false -Warray-bounds in every file that names a PPtr).
        static const std::string name = [] {
            std::string text = "PPtr<";
            text += T::GetClassStringStatic();
            text += '>';
            return text;
        }();
        return name.c_str();
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    int m_InstanceID = 0;
};

class CachedObjectRef
{
public:
    CachedObjectRef() = default;
    explicit CachedObjectRef(Object* object) : m_Word(reinterpret_cast<uintptr_t>(object)) {}

    bool IsResolved() const { return (m_Word & 1) == 0; }
    int GetInstanceID() const
    {
        if (m_Word & 1)
            return (int)(intptr_t)(m_Word & ~(uintptr_t)1);
        return m_Word ? reinterpret_cast<Object*>(m_Word)->GetInstanceID() : 0;
    }
    // Stores the ID unresolved (0 is no object).
    void SetInstanceID(int instanceID)
    {
        m_Word = instanceID ? ((uintptr_t)(intptr_t)instanceID | 1) : 0;
    }
    void SetObject(Object* object) { m_Word = reinterpret_cast<uintptr_t>(object); }
    // Resolves on first use and keeps the pointer.
    Object* Get(int expectedClassID = Object::ClassID)
    {
        if (m_Word & 1)
        {
            Object* object = ResolvePPtr(GetInstanceID(), expectedClassID);
            if (!object)
                return nullptr;
            m_Word = reinterpret_cast<uintptr_t>(object);
        }
        return reinterpret_cast<Object*>(m_Word);
    }
    uintptr_t GetWord() const { return m_Word; }

    static const char* GetTypeString() { return "PPtr<Object>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    uintptr_t m_Word = 0;
};

// Moves the ID of a reference-like value through a transfer: written as-is, read back, handed to
// the remap functor (and stored back when the remap transfer writes back).
template <class Reference, class TransferFunction>
void TransferReferenceID(Reference& reference, TransferFunction& transfer)
{
    SInt32 id = reference.GetInstanceID();
    transfer.TransferPPtr(id);
    if constexpr (TransferFunction::IsReading())
        reference.SetInstanceID(id);
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        if (transfer.WritesBack())
            reference.SetInstanceID(id);
    }
}

template <class T>
template <class TransferFunction>
void PPtr<T>::Transfer(TransferFunction& transfer)
{
    TransferReferenceID(*this, transfer);
}

template <class TransferFunction>
void CachedObjectRef::Transfer(TransferFunction& transfer)
{
    TransferReferenceID(*this, transfer);
}

// A CachedObjectRef known to point at a T: typed access, and "PPtr<T>" in type trees.
template <class T>
class CachedRef : public CachedObjectRef
{
public:
    CachedRef() = default;
    explicit CachedRef(T* object) : CachedObjectRef(object) {}
    T* Get() { return static_cast<T*>(CachedObjectRef::Get(T::ClassID)); }
    // The pointer when resolved, else null (never loads).
    T* GetIfResolved() const { return IsResolved() ? reinterpret_cast<T*>(GetWord()) : nullptr; }
    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }
};
