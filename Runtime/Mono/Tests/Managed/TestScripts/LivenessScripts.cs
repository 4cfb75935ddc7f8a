// Object graphs the liveness tests walk: script fields, statics, arrays, structs and strings,
// with engine objects (wrappers of native test objects) at the leaves.
using System;
using System.Collections.Generic;
using System.Threading;
using CorvaEngine;

namespace Liveness
{
    public class Node
    {
        public Node next;
        public Node other;
        public CorvaEngine.Object asset;
    }

    public class StringOnly
    {
        public string text = "not followed";
        public string more = "nor this";
    }

    public enum Colour { Red, Green }

    public struct WithEnum { public Colour colour; public int count; }
    public struct WithReference { public int count; public CorvaEngine.Object asset; }
    public struct Outer { public WithReference inner; public Colour colour; }

    public class StructHolder
    {
        public WithEnum plain;
        public WithReference held;
        public Outer outer;
        public WithReference[] array;
    }

    public class ArrayHolder
    {
        public CorvaEngine.Object[] assets;
        public object[] mixed;
    }

    public static class Statics
    {
        public static CorvaEngine.Object held;
        public static Node chain;
        public static WithReference embedded;
        public const string literal = "literal";
    }

    // Never touched by the walk: its constructor records that it ran.
    public static class ConstructorRecord { public static bool ran; }
    public static class WithConstructor
    {
        public static CorvaEngine.Object held;
        static WithConstructor() { ConstructorRecord.ran = true; held = null; }
    }

    public static class Graphs
    {
        public static bool ConstructorRan() { return ConstructorRecord.ran; }

        public static object StringOnlyRoot() { return new StringOnly(); }

        public static object ArrayRoot(CorvaEngine.Object[] assets)
        {
            ArrayHolder h = new ArrayHolder();
            h.assets = assets;
            h.mixed = new object[] { "text", 5, assets.Length > 0 ? assets[0] : null, null };
            return h;
        }

        public static object StructRoot(CorvaEngine.Object a, CorvaEngine.Object b, CorvaEngine.Object c)
        {
            StructHolder h = new StructHolder();
            h.plain.colour = Colour.Green;
            h.held.asset = a;
            h.outer.inner.asset = b;
            h.array = new WithReference[3];
            h.array[2].asset = c;
            return h;
        }

        // A cycle, a self-reference and a shared node.
        public static object CycleRoot(CorvaEngine.Object a, CorvaEngine.Object b)
        {
            Node first = new Node(), second = new Node();
            first.next = second; second.next = first;
            first.other = first; second.other = first;
            first.asset = a; second.asset = b;
            return first;
        }

        public static Node Chain(int length, CorvaEngine.Object[] assets)
        {
            Node head = null;
            for (int i = length - 1; i >= 0; --i)
            {
                Node n = new Node();
                n.next = head;
                if (assets != null && assets.Length > 0) n.asset = assets[i % assets.Length];
                head = n;
            }
            return head;
        }

        public static void SetStatics(CorvaEngine.Object held, Node chain, CorvaEngine.Object embedded)
        {
            Statics.held = held;
            Statics.chain = chain;
            Statics.embedded.asset = embedded;
        }
        public static void ClearStatics() { Statics.held = null; Statics.chain = null; Statics.embedded.asset = null; }

        // The same graph walked in plain managed code: the baseline of the benchmark.
        public static int Traverse(Node head)
        {
            int count = 0;
            for (Node n = head; n != null; n = n.next)
                ++count;
            return count;
        }

        static volatile bool s_Stop;
        static Thread s_Allocator;
        public static void StartAllocating()
        {
            s_Stop = false;
            s_Allocator = new Thread(() => {
                List<object> keep = new List<object>();
                int round = 0;
                while (!s_Stop)
                {
                    keep.Add(new byte[256]);
                    keep.Add(new Node());
                    if (keep.Count > 20000) keep.Clear();
                    if (++round % 5000 == 0) GC.Collect();
                }
            });
            s_Allocator.Start();
        }
        public static void StopAllocating() { s_Stop = true; s_Allocator.Join(); }
    }
}

// A script component whose plain managed field is all that holds an asset.
public class LivenessAssetHolder : MonoBehaviour
{
    [NonSerialized] public CorvaEngine.Object held;
}
