// A list over an array its owner sizes and fills in place (the text generator hands the array to
// native code, which copies its records straight in). Read-only in structure to everyone else:
// it searches, copies and enumerates, and refuses to add or remove. Always 0 <= count <= capacity.
using System;
using System.Collections;
using System.Collections.Generic;

namespace CorvaEngine
{
    public sealed class BufferList<T> : IList<T>
    {
        T[] m_Buffer;
        int m_Count;

        public BufferList(int capacity)
        {
            if (capacity < 0)
                throw new ArgumentOutOfRangeException("capacity", capacity, "A list's capacity cannot be negative.");
            m_Buffer = new T[capacity];
        }

        public int Count { get { return m_Count; } }
        public bool IsReadOnly { get { return true; } }
        public T[] Buffer { get { return m_Buffer; } }

        public T this[int index]
        {
            get
            {
                CheckIndex(index);
                return m_Buffer[index];
            }
            set
            {
                CheckIndex(index);
                m_Buffer[index] = value;
            }
        }

        void CheckIndex(int index)
        {
            if (index < 0 || index >= m_Count)
                throw new IndexOutOfRangeException(TextFormatting.Format("Index {0} is outside the list's elements.", index));
        }

        public int IndexOf(T item)
        {
            int found = Array.IndexOf(m_Buffer, item);
            return found < m_Count ? found : -1;
        }

        public bool Contains(T item) { return IndexOf(item) != -1; }

        public void CopyTo(T[] array, int arrayIndex)
        {
            for (int i = 0; i < m_Count; ++i)
                array[arrayIndex + i] = m_Buffer[i];
        }

        public IEnumerator<T> GetEnumerator() { return new Enumerator(this); }
        IEnumerator IEnumerable.GetEnumerator() { return new Enumerator(this); }

        static NotSupportedException Refused() { return new NotSupportedException("The list's elements are set by its owner; it cannot add or remove any."); }

        public void Add(T item) { throw Refused(); }
        public void Insert(int index, T item) { throw Refused(); }
        public bool Remove(T item) { throw Refused(); }
        public void RemoveAt(int index) { throw Refused(); }
        public void Clear() { throw Refused(); }

        public void Resize(int size) { Resize(size, false); }

        public void Resize(int size, bool keepContents)
        {
            if (size < 0)
                throw new ArgumentOutOfRangeException("size", size, "A list cannot be resized to a negative count.");
            EnsureCapacity(size, keepContents);
            m_Count = size;
        }

        // Doubles from the current length; an empty array grows from 1, as doubling 0 never would.
        public void EnsureCapacity(int size, bool keepContents)
        {
            if (size < m_Buffer.Length)
                return;
            long capacity = m_Buffer.Length;
            if (capacity == 0)
                capacity = 1;
            else
                capacity *= 2;
            while (capacity < size)
                capacity *= 2;
            SetCapacity((int)Math.Min(capacity, int.MaxValue), keepContents);
        }

        public void SetCapacity(int capacity, bool keepContents)
        {
            if (capacity < 0)
                throw new ArgumentOutOfRangeException("capacity", capacity, "A list's capacity cannot be negative.");
            if (capacity == m_Buffer.Length)
                return;
            T[] buffer = new T[capacity];
            if (keepContents)
                Array.Copy(m_Buffer, buffer, Math.Min(m_Buffer.Length, capacity));
            m_Buffer = buffer;
            m_Count = Math.Min(buffer.Length, m_Count);
            if (m_Buffer.Length < m_Count)
                throw new Exception("The list holds more elements than its array.");
        }

        // Reads the list's count and array at every step, so a resize shows in the steps left.
        sealed class Enumerator : IEnumerator<T>
        {
            readonly BufferList<T> m_List;
            int m_Position;
            T m_Current;
            int m_State;

            public Enumerator(BufferList<T> list) { m_List = list; }

            public T Current { get { return m_Current; } }
            object IEnumerator.Current { get { return m_Current; } }

            public bool MoveNext()
            {
                int state = m_State;
                m_State = -1;
                if (state == 0)
                    m_Position = 0;
                else if (state == 1)
                    ++m_Position;
                else
                    return false;
                if (m_Position < m_List.m_Count)
                {
                    m_Current = m_List.m_Buffer[m_Position];
                    m_State = 1;
                    return true;
                }
                return false;
            }

            public void Dispose() { m_State = -1; }
            public void Reset() { throw new NotSupportedException("A list's enumerator cannot be reset."); }
        }
    }
}
