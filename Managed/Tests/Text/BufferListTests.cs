// The buffer-backed list: growth and its start from an empty array, the count within the array,
// searches that ignore leftovers, copies, bounds and the refused list operations.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Threading;
using CorvaEngine;

namespace CorvaTests.TextTests
{
    public static class BufferListTests
    {
        static BufferList<int> Filled(int capacity, int count)
        {
            BufferList<int> list = new BufferList<int>(capacity);
            list.Resize(count);
            for (int i = 0; i < count; ++i)
                list[i] = 100 + i;
            return list;
        }

        [CorvaTest]
        public static void CapacityGrowsByDoublingFromTheLengthAndFromOneWhenEmpty()
        {
            // The mended growth from an empty array returns at all (doubling 0 alone never would).
            bool returned = false;
            Thread worker = new Thread(() => { new BufferList<byte>(0).Resize(5); returned = true; });
            worker.IsBackground = true;
            worker.Start();
            Assert.True(worker.Join(5000) && returned, "Resize(5) of an empty list returns");
            // capacity, resize to, keep, capacity after
            var cases = new[] {
                new object[] { 20, 20, 40 }, new object[] { 20, 19, 20 }, new object[] { 20, 21, 40 },
                new object[] { 20, 81, 160 }, new object[] { 0, 5, 8 }, new object[] { 0, 1, 1 }, new object[] { 0, 0, 1 },
                new object[] { 3, 0, 3 }, new object[] { 1, 1, 2 },
            };
            foreach (object[] c in cases)
            {
                BufferList<int> list = new BufferList<int>((int)c[0]);
                list.Resize((int)c[1]);
                string what = "capacity " + c[0] + " resized to " + c[1];
                Assert.Equal((int)c[2], list.Buffer.Length, what);
                Assert.Equal((int)c[1], list.Count, what + ": count");
            }
        }

        [CorvaTest]
        public static void SetCapacityKeepsOrDropsContentsAndClampsTheCount()
        {
            BufferList<int> list = Filled(4, 4);
            list.SetCapacity(8, true);
            Assert.Equal(103, list[3], "kept");
            Assert.Equal(4, list.Count);
            list.SetCapacity(2, true);
            Assert.Equal(2, list.Count, "count clamped to the new length");
            Assert.Equal(101, list[1]);
            list.SetCapacity(6, false);
            Assert.Equal(2, list.Count);
            Assert.Equal(0, list[1], "not kept: default elements");
            int[] before = list.Buffer;
            list.SetCapacity(6, false);
            Assert.True(ReferenceEquals(before, list.Buffer), "the same length changes nothing");
            list = Filled(20, 10);
            list.Resize(5);
            Assert.Equal(20, list.Buffer.Length);
            Assert.Equal(104, list[4], "a resize within the array keeps the elements");
            // Negative sizes are refused and leave the list as it was.
            Assert.Throws<ArgumentOutOfRangeException>(() => list.Resize(-1));
            Assert.Throws<ArgumentOutOfRangeException>(() => list.SetCapacity(-3, true));
            Assert.Throws<ArgumentOutOfRangeException>(() => new BufferList<int>(-1));
            Assert.Equal(5, list.Count);
            Assert.Equal(20, list.Buffer.Length);
        }

        [CorvaTest]
        public static void SearchesCopiesAndTheIndexerSeeOnlyTheCount()
        {
            BufferList<int> list = Filled(20, 10);
            list.Resize(5);
            // value, IndexOf
            var cases = new[] { new[] { 100, 0 }, new[] { 104, 4 }, new[] { 105, -1 }, new[] { 107, -1 }, new[] { 0, -1 } };
            foreach (int[] c in cases)
            {
                Assert.Equal(c[1], list.IndexOf(c[0]), "IndexOf " + c[0]);
                Assert.Equal(c[1] != -1, list.Contains(c[0]), "Contains " + c[0]);
            }
            int[] target = { -1, -1, -1, -1, -1, -1, -1 };
            BufferList<int> three = Filled(4, 3);
            three.CopyTo(target, 2);
            Assert.Equal("-1 -1 100 101 102 -1 -1", string.Join(" ", Array.ConvertAll(target, x => x.ToString())));
            Assert.Throws<IndexOutOfRangeException>(() => three.CopyTo(target, 5), "past the end of the target");
            Assert.Throws<IndexOutOfRangeException>(() => { int unused = three[3]; }, "at count although the array has an element");
            Assert.Throws<IndexOutOfRangeException>(() => { int unused = three[-1]; });
            Assert.Throws<IndexOutOfRangeException>(() => three[3] = 1);
            Assert.True(three.IsReadOnly);
        }

        [CorvaTest]
        public static void AddingAndRemovingAreRefused()
        {
            BufferList<int> list = Filled(4, 2);
            IList<int> asList = list;
            var refused = new Action[] { () => asList.Add(1), () => asList.Insert(0, 1), () => asList.Remove(100), () => asList.RemoveAt(0), () => asList.Clear() };
            foreach (Action a in refused)
            {
                Assert.Throws<NotSupportedException>(a);
                Assert.Equal(2, list.Count, "unchanged");
            }
        }

        [CorvaTest]
        public static void EnumeratorsWalkTheCountAndStopWhenDisposed()
        {
            BufferList<int> list = Filled(8, 3);
            var seen = new List<int>();
            foreach (int v in list)
                seen.Add(v);
            Assert.Equal("100 101 102", string.Join(" ", seen.ConvertAll(x => x.ToString()).ToArray()));
            IEnumerator<int> e = list.GetEnumerator();
            Assert.True(e.MoveNext());
            list.Resize(1);
            Assert.False(e.MoveNext(), "a resize shows in the steps left");
            Assert.False(e.MoveNext(), "finished stays finished");
            IEnumerator plain = ((IEnumerable)Filled(2, 2)).GetEnumerator();
            Assert.True(plain.MoveNext());
            Assert.Equal((object)100, plain.Current);
            ((IDisposable)plain).Dispose();
            Assert.False(plain.MoveNext(), "disposed");
            Assert.Throws<NotSupportedException>(() => plain.Reset());
        }
    }
}
