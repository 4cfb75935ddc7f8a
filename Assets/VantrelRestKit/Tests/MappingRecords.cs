// Small record classes the mapping tests write and fill. Properties are written out in full: an
// automatic property's compiler-made field would be a member of its own.
using System;
using System.Collections.Generic;

namespace VantrelTests
{
    public static class MappingRecords
    {
        public sealed class Node
        {
            public Node next;
        }

        public sealed class Mixed
        {
#pragma warning disable 414
            int x = 1;
#pragma warning restore 414
            int m_Y = 2;
            public int Y { get { return m_Y; } set { m_Y = value; } }
            public int WriteOnly { set { m_Y = value; } }
        }

        public enum Shade { Light = 0, Dark = 5 }

        public sealed class Inner
        {
            public string label;
            public double weight;
        }

        public sealed class Record
        {
            public DateTime when;
            public int count;
            public long big;
            public string name;
            public bool flag;
            public int extra = 42;
            public int? maybe = 1;
            public int? maybeNull = 5;
            public DateTime? whenMaybe;
            public int[] values;
            public List<string> names;
            public IList<long> ids;
            public Dictionary<string, int> table;
            public Inner inner;
            public List<Inner> inners;
            public Inner[] innerArray;
            public object anything;
            public float ratio;
        }

        public sealed class NoDefaultConstructor
        {
            public int value;
            public NoDefaultConstructor(int value) { this.value = value; }
        }

        public sealed class Holder
        {
            public NoDefaultConstructor held;
        }

        public sealed class Small
        {
            public byte b;
        }

        public sealed class Dated
        {
            public DateTime when;
        }

        public class Named
        {
            public int Name = 1;
        }

        public sealed class Renamed : Named
        {
            int m_Name = 2;
            public new int Name { get { return m_Name; } set { m_Name = value; } }
        }

        public sealed class Everything
        {
            public DateTime when = new DateTime(2017, 7, 14, 2, 40, 0, DateTimeKind.Utc);
            public Shade shade = Shade.Dark;
            public Guid id = new Guid("0f8fad5b-d9cb-469f-a165-70867728950e");
            public Uri address = new Uri("http://127.0.0.1/a?b=c");
        }

        public struct Point
        {
            public int px;
            public int py;
        }
    }
}
