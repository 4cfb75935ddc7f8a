// A map whose adds are serialised by its own lock and keep the first value stored for a key;
// look-ups and enumeration take no lock.
using System.Collections;
using System.Collections.Generic;

namespace Vantrel.Reflection
{
    public class SafeDictionary<TKey, TValue> : IEnumerable<KeyValuePair<TKey, TValue>>
    {
        readonly object m_Lock = new object();
        readonly Dictionary<TKey, TValue> m_Map = new Dictionary<TKey, TValue>();

        public bool TryGetValue(TKey key, out TValue value)
        {
            return m_Map.TryGetValue(key, out value);
        }

        public TValue this[TKey key]
        {
            get { return m_Map[key]; }
        }

        public int Count
        {
            get { return m_Map.Count; }
        }

        public void Add(TKey key, TValue value)
        {
            lock (m_Lock)
            {
                if (!m_Map.ContainsKey(key))
                    m_Map.Add(key, value);
            }
        }

        public IEnumerator<KeyValuePair<TKey, TValue>> GetEnumerator()
        {
            return m_Map.GetEnumerator();
        }

        IEnumerator IEnumerable.GetEnumerator()
        {
            return GetEnumerator();
        }
    }
}
