// The intrusive list: orders after a table of operations, removals under one and two iterators,
// the iterator pool reused without allocating, and Clear leaving no links behind.
using System;
using System.Collections.Generic;
using System.Text;
using CorvaTests;

namespace SpriteKitTests.ListTests
{
    sealed class Item : IListItem<Item>
    {
        public readonly string name;
        public Item(string name) { this.name = name; }
        public Item Prev { get; set; }
        public Item Next { get; set; }
    }

    public static class ListTests
    {
        static Dictionary<string, Item> Items(string names)
        {
            Dictionary<string, Item> items = new Dictionary<string, Item>();
            foreach (char c in names)
                items[c.ToString()] = new Item(c.ToString());
            return items;
        }

        // Walks forward with the links and backward from the tail, so a broken back link shows.
        static string Order(QuibLinkedList<Item> list)
        {
            StringBuilder forward = new StringBuilder();
            Item tail = null;
            for (Item i = list.Head; i != null; i = i.Next)
            {
                forward.Append(i.name);
                tail = i;
            }
            StringBuilder backward = new StringBuilder();
            for (Item i = tail; i != null; i = i.Prev)
                backward.Insert(0, i.name);
            Assert.Equal(forward.ToString(), backward.ToString(), "the back links agree with the forward ones");
            Assert.Equal(forward.Length, list.Count, "the count");
            Assert.True(list.Head == null || list.Head.Prev == null, "the head has no previous item");
            return forward.ToString();
        }

        // Each case: a script of "+x" (add) and "-x" (remove), then the order from the head.
        static readonly string[][] kCases = {
            new[] { "+a +b +c", "cba" },
            new[] { "+a +b +c -b", "ca" },
            new[] { "+a +b +c -c", "ba" },
            new[] { "+a +b +c -a", "cb" },
            new[] { "+a -a", "" },
            new[] { "+a +b -a -b +c", "c" },
            new[] { "+a +b +c -c -b -a +d +e", "ed" },
            new[] { "+a +b -b +b", "ba" },
        };

        [CorvaTest]
        public static void OperationsGiveTheirOrders()
        {
            foreach (string[] c in kCases)
            {
                Dictionary<string, Item> items = Items("abcde");
                QuibLinkedList<Item> list = new QuibLinkedList<Item>();
                foreach (string step in c[0].Split(' '))
                {
                    if (step[0] == '+')
                        list.Add(items[step.Substring(1)]);
                    else
                        list.Remove(items[step.Substring(1)]);
                }
                Assert.Equal(c[1], Order(list), c[0]);
                Assert.Equal(c[1].Length == 0, list.Empty, c[0] + ": empty");
            }
        }

        [CorvaTest]
        public static void RemovingNothingOrFromAnEmptyListChangesNothing()
        {
            QuibLinkedList<Item> list = new QuibLinkedList<Item>();
            list.Remove(new Item("x"));
            Assert.Equal(0, list.Count, "an empty list stays at zero");
            list.Add(new Item("a"));
            list.Remove(null);
            Assert.Equal("a", Order(list), "null removes nothing");
        }

        [CorvaTest]
        public static void RemovingTheItemAnIteratorStandsOnInTheMiddle()
        {
            Dictionary<string, Item> items = Items("abc");
            QuibLinkedList<Item> list = new QuibLinkedList<Item>();
            list.Add(items["a"]); list.Add(items["b"]); list.Add(items["c"]);
            ListIterator<Item> it = list.Begin();
            Assert.Equal("c", it.Current.name, "begins at the head");
            it.Next();
            Assert.Equal("b", it.Current.name, "on the middle item");
            list.Remove(items["b"]);
            Assert.Equal("c", it.Current.name, "moved back to the item before");
            Assert.True(it.Next(), "there is an item after the removed one");
            Assert.Equal("a", it.Current.name, "the next advance lands after the removed item");
            Assert.False(it.Next(), "then the end");
            Assert.True(it.Done, "done");
            Assert.Equal("ca", Order(list), "the list");
        }

        [CorvaTest]
        public static void RemovingTheHeadMovesItsIteratorToTheNewHead()
        {
            Dictionary<string, Item> items = Items("abc");
            QuibLinkedList<Item> list = new QuibLinkedList<Item>();
            list.Add(items["a"]); list.Add(items["b"]); list.Add(items["c"]);
            ListIterator<Item> it = list.Begin();
            list.Remove(items["c"]);
            Assert.Equal("b", it.Current.name, "on the new head");
            Assert.True(list.Head == items["b"], "the new head");
            it.End();
        }

        // Two iterators on the same item, and one on its neighbour: each is moved by its own rule.
        [CorvaTest]
        public static void RemovingUnderTwoIterators()
        {
            Dictionary<string, Item> items = Items("abcd");
            QuibLinkedList<Item> list = new QuibLinkedList<Item>();
            foreach (string n in new[] { "a", "b", "c", "d" })
                list.Add(items[n]);
            ListIterator<Item> first = list.Begin(), second = list.Begin(), third = list.Begin();
            Assert.True(first != second && second != third, "three distinct iterators");
            first.Next(); second.Next();      // both on c
            third.Next(); third.Next();       // on b
            list.Remove(items["c"]);
            Assert.Equal("d", first.Current.name, "the first moved back to d");
            Assert.Equal("d", second.Current.name, "the second too");
            Assert.Equal("b", third.Current.name, "the one on the neighbour stays");
            first.Next(); second.Next();
            Assert.Equal("b", first.Current.name, "advances to b");
            Assert.Equal("b", second.Current.name, "advances to b");
            list.Remove(items["b"]);
            Assert.Equal("d", first.Current.name, "both back to d");
            Assert.Equal("d", third.Current.name, "the third too");
            Assert.Equal("da", Order(list), "the list");
            first.End(); second.End(); third.End();
        }

        [CorvaTest]
        public static void IteratorsReturnToThePoolAndAreReusedWithoutAllocating()
        {
            QuibLinkedList<Item> list = new QuibLinkedList<Item>();
            Item[] items = { new Item("a"), new Item("b"), new Item("c") };
            foreach (Item i in items)
                list.Add(i);
            ListIterator<Item> it = list.Begin();
            while (!it.Done)
                it.Next();
            ListIterator<Item> again = list.Begin();
            Assert.True(it == again, "the iterator that reached the end is handed out again");
            again.End();
            ListIterator<Item> abandoned = list.Begin();
            abandoned.End();
            Assert.True(abandoned == it, "an abandoned one is given back too");

            // Warm: walks, removals and additions that allocate nothing.
            long before = GC.GetAllocatedBytesForCurrentThread();
            int seen = 0;
            for (int round = 0; round < 1000; ++round)
            {
                ListIterator<Item> walk = list.Begin();
                while (!walk.Done)
                {
                    ++seen;
                    walk.Next();
                }
                list.Remove(items[round % 3]);
                list.Add(items[round % 3]);
                list.Rewind();
                while (list.MoveNext()) { }
            }
            long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
            Assert.Equal(3000, seen, "every item every round");
            Assert.Equal(0L, allocated, "bytes allocated once the pool is warm");
        }

        [CorvaTest]
        public static void RewindAndMoveNextWalkTheListsOwnCursor()
        {
            QuibLinkedList<Item> list = new QuibLinkedList<Item>();
            Assert.False(list.Rewind(), "nothing to rewind to");
            Item a = new Item("a"), b = new Item("b");
            list.Add(a); list.Add(b);
            Assert.True(list.Rewind(), "rewound onto the head");
            Assert.True(list.Current == b, "the head");
            list.Remove(b);   // the cursor took its next before the caller worked on it
            Assert.True(list.MoveNext(), "the next item survives the removal of the current one");
            Assert.True(list.Current == a, "a");
            Assert.False(list.MoveNext(), "the end");
        }

        [CorvaTest]
        public static void ClearLeavesNullLinks()
        {
            QuibLinkedList<Item> list = new QuibLinkedList<Item>();
            Item[] items = { new Item("a"), new Item("b"), new Item("c") };
            foreach (Item i in items)
                list.Add(i);
            list.Rewind();
            list.Clear();
            Assert.Equal(0, list.Count, "count");
            Assert.True(list.Empty && list.Current == null, "empty, no cursor");
            foreach (Item i in items)
                Assert.True(i.Prev == null && i.Next == null, i.name + " has no links");
        }

        [CorvaTest]
        public static void NodesHoldValuesThatCarryNoLinks()
        {
            QuibLinkedList<QuibListNode<int>> list = new QuibLinkedList<QuibListNode<int>>();
            for (int i = 1; i <= 3; ++i)
                list.Add(new QuibListNode<int>(i * 10));
            StringBuilder seen = new StringBuilder();
            for (ListIterator<QuibListNode<int>> it = list.Begin(); !it.Done; it.Next())
                seen.Append(it.Current.val).Append(' ');
            Assert.Equal("30 20 10 ", seen.ToString(), "values from the head");
        }
    }
}
