#pragma once
// The self-relative link of the animation runtime's records: the distance from the link to its
// target (0 for none), then the slot of a run-time address. Because the distance is relative, a
// graph of records copied byte for byte to another address stays linked there.
//
// The distance fills the record's whole 8-byte offset slot (the 32-bit offset word and the padding
// before the address slot, little-endian and sign-extended), so that blocks of separate heap
// regions more than 2 GiB apart can be linked; for every distance that fits 32 bits the bytes are
// the ones a 32-bit offset with zero or sign padding gives. Reading a link only computes its target
// and writes nothing: jobs on several threads read one shared constant at once.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Serialize/Transfers/OffsetPtrRecord.h"

template <class T>
class OffsetPtr
{
public:
    typedef T value_type;

    OffsetPtr() : m_Offset(0), m_Address(nullptr) {}
    // A copied link points where the original points, whatever the copy's address.
    OffsetPtr(const OffsetPtr& other) { Set(other.Get()); }
    OffsetPtr& operator=(const OffsetPtr& other)
    {
        Set(other.Get());
        return *this;
    }
    OffsetPtr& operator=(T* target)
    {
        Set(target);
        return *this;
    }

    void Set(T* target)
    {
        m_Offset = target ? (SInt64)((intptr_t)target - (intptr_t)this) : 0;
        m_Address = target;
    }
    T* Get() const
    {
        return m_Offset == 0 ? nullptr : reinterpret_cast<T*>((intptr_t)this + (intptr_t)m_Offset);
    }
    bool IsNull() const { return m_Offset == 0; }
    SInt64 GetOffset() const { return m_Offset; }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t i) const { return Get()[i]; }

private:
    SInt64 m_Offset;
    // Written when the link is set, for debuggers; never read, never trusted after a copy.
    T* m_Address;
};

static_assert(sizeof(OffsetPtr<int>) == InMemoryOffsetPtrLayout::kSize, "the record's size");
static_assert(alignof(OffsetPtr<int>) == InMemoryOffsetPtrLayout::kAlignment, "the record's alignment");
