#pragma once
// The engine's growable array of plain values, with a memory label. Storage handed in from
// outside (assign_external) is marked in the top bit of the capacity: the array never frees it
// and copies it into storage of its own before changing it.

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/Containers/DynamicArrayStorage.h"

template <class T>
class dynamic_array
{
    static_assert(std::is_trivially_copyable_v<T>, "dynamic_array holds plain values");

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    explicit dynamic_array(int label = kDynamicArrayDefaultLabel) : m_Label(label) {}
    dynamic_array(size_t count, const T& value, int label = kDynamicArrayDefaultLabel) : m_Label(label)
    {
        resize_initialized(count, value);
    }
    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            release();
            m_Data = other.m_Data;
            m_Label = other.m_Label;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }
    ~dynamic_array() { release(); }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return m_Capacity & ~kExternalBit; }
    bool owns_data() const { return (m_Capacity & kExternalBit) == 0; }
    int label() const { return m_Label; }

    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    void reserve(size_t count)
    {
        if (count > capacity() || !owns_data())
            reallocate(count > capacity() ? count : capacity());
    }

    // New elements are left uninitialised.
    void resize_uninitialized(size_t count)
    {
        if (count > capacity() || (!owns_data() && count != m_Size))
            grow_to(count);
        m_Size = count;
    }

    void resize_initialized(size_t count, const T& value = T())
    {
        const size_t old = m_Size;
        resize_uninitialized(count);
        for (size_t i = old; i < count; ++i)
            m_Data[i] = value;
    }

    void push_back(const T& value)
    {
        if (m_Size + 1 > capacity() || !owns_data())
        {
            const T copy = value;  // value may live in the storage being replaced
            grow_to(m_Size + 1);
            m_Data[m_Size++] = copy;
            return;
        }
        m_Data[m_Size++] = value;
    }

    void pop_back() { --m_Size; }

    void assign(const T* first, const T* last)
    {
        const size_t count = (size_t)(last - first);
        if (count > capacity() || !owns_data())
            reallocate(count);
        if (count)
            memmove(m_Data, first, count * sizeof(T));
        m_Size = count;
    }

    // Refers to storage the array does not own; it is never freed by the array.
    void assign_external(T* first, T* last)
    {
        release();
        m_Data = first;
        m_Size = (size_t)(last - first);
        m_Capacity = m_Size | kExternalBit;
    }

    iterator erase(iterator first, iterator last)
    {
        const size_t index = (size_t)(first - m_Data);
        const size_t count = (size_t)(last - first);
        if (!owns_data())
            reallocate(capacity());
        memmove(m_Data + index, m_Data + index + count, (m_Size - index - count) * sizeof(T));
        m_Size -= count;
        return m_Data + index;
    }
    iterator erase(iterator position) { return erase(position, position + 1); }

    iterator insert(iterator position, const T& value)
    {
        const size_t index = (size_t)(position - m_Data);
        const T copy = value;
        if (m_Size + 1 > capacity() || !owns_data())
            grow_to(m_Size + 1);
        memmove(m_Data + index + 1, m_Data + index, (m_Size - index) * sizeof(T));
        m_Data[index] = copy;
        ++m_Size;
        return m_Data + index;
    }

    // Frees owned storage; size and capacity become 0.
    void clear()
    {
        release();
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    // Gives back unused capacity of owned storage.
    void shrink_to_fit()
    {
        if (owns_data() && capacity() != m_Size)
            reallocate(m_Size);
    }

private:
    static constexpr size_t kExternalBit = (size_t)1 << (sizeof(size_t) * 8 - 1);

    // Geometric growth keeps repeated appends linear.
    void grow_to(size_t count)
    {
        size_t wanted = capacity() * 2;
        if (wanted < count)
            wanted = count;
        if (wanted == 0)
            wanted = 1;
        reallocate(wanted);
    }

    void reallocate(size_t count)
    {
        T* fresh = count ? static_cast<T*>(DynamicArrayAllocate(count * sizeof(T), alignof(T), m_Label)) : nullptr;
        const size_t keep = m_Size < count ? m_Size : count;
        if (keep)
            memcpy(fresh, m_Data, keep * sizeof(T));
        release();
        m_Data = fresh;
        m_Size = keep;
        m_Capacity = count;
    }

    void release()
    {
        if (m_Data && owns_data())
            DynamicArrayFree(m_Data, m_Label);
    }

    T* m_Data = nullptr;
    int m_Label;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
