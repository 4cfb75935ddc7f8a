// Native references compare by address, 0 and the null reference both meaning none.
using System;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.Objects
{
    public static class NativeReferenceTests
    {
        // The host writes the address of the entity it hands out; the test writes its own.
        sealed class Handle : NativeReference
        {
            static readonly FieldInfo s_Ptr = typeof(NativeReference).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance);

            public Handle(long address)
            {
                s_Ptr.SetValue(this, new IntPtr(address));
            }
        }

        [CorvaTest]
        public static void ReferencesCompareByAddress()
        {
            // Addresses above 32 bits: the hash keeps the low ones.
            const long a = 0x7f1234567890L;
            const long b = 0x7f1234567898L;
            string[] names = { "null", "address 0", "a", "a again", "b" };
            NativeReference[] refs = { null, new Handle(0), new Handle(a), new Handle(a), new Handle(b) };
            int[,] equal =
            {
                // null  0  a  a' b
                {  1,    1, 0, 0, 0 }, // null
                {  1,    1, 0, 0, 0 }, // address 0
                {  0,    0, 1, 1, 0 }, // a
                {  0,    0, 1, 1, 0 }, // a again
                {  0,    0, 0, 0, 1 }, // b
            };
            bool[] truth = { false, false, true, true, true };
            int[] hashes = { 0, 0, 0x34567890, 0x34567890, 0x34567898 };
            for (int x = 0; x < refs.Length; ++x)
            {
                Assert.Equal(truth[x], (bool)refs[x], "bool of " + names[x]);
                if (x > 0)
                {
                    Assert.Equal(hashes[x], refs[x].GetHashCode(), "hash of " + names[x]);
                    Assert.Equal(x == 1, refs[x].Equals("text"), "Equals of a text with " + names[x]);
                }
                for (int y = 0; y < refs.Length; ++y)
                {
                    string pair = names[x] + " against " + names[y];
                    bool expected = equal[x, y] == 1;
                    Assert.Equal(!expected, refs[x] != refs[y], "!= of " + pair);
                    Assert.Equal(expected, refs[x] == refs[y], "== of " + pair);
                    if (x > 0)
                        Assert.Equal(expected, refs[x].Equals(refs[y]), "Equals of " + pair);
                }
            }
        }
    }
}
