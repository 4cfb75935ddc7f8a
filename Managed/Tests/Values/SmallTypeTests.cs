// LayerMask, Keyframe and ValueHolder.
using System;
using CorvaEngine;
using CorvaTests.MathTests;

namespace CorvaTests.ValueTests
{
    public static class SmallTypeTests
    {
        static string RoundTrip(int mask)
        {
            LayerMask m = mask;
            int back = m;
            return Exact.Check("0x" + mask.ToString("X8") + " and back", mask, back) ?? Exact.Check("0x" + mask.ToString("X8") + " value", mask, m.value);
        }

        [CorvaTest]
        public static void LayerMaskKeepsEveryBit()
        {
            Exact.All(RoundTrip(unchecked((int)0x80000001u)), RoundTrip(0), RoundTrip(-1), RoundTrip(1 << 5), RoundTrip(0x55AA55AA));
        }

        // The built-in layer names, as the tag manager the player read from its main data holds them.
        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.LayerMask::NameToLayer")]
        public static void NameToLayerAsksTheEngine()
        {
            Exact.All(
                Exact.Check("Default", 0, LayerMask.NameToLayer("Default")),
                Exact.Check("Ignore Raycast", 2, LayerMask.NameToLayer("Ignore Raycast")),
                Exact.Check("UI", 5, LayerMask.NameToLayer("UI")),
                Exact.Check("a name no layer has", -1, LayerMask.NameToLayer("No Such Layer")));
        }

        [CorvaTest]
        public static void KeyframeStoresInOrder()
        {
            Keyframe k = new Keyframe(1.5f, -2f, 0.25f, 8f);
            Exact.All(Exact.Check("time, value, inSlope, outSlope", new Vector4(1.5f, -2f, 0.25f, 8f), new Vector4(k.time, k.value, k.inSlope, k.outSlope)));
        }

        sealed class DerivedHolder : ValueHolder
        {
            public DerivedHolder(object value) : base(value) {}
        }

        [CorvaTest]
        public static void ValueHolderEquality()
        {
            ValueHolder nullOne = new ValueHolder(null), nullTwo = new ValueHolder(null);
            ValueHolder five = new ValueHolder(5);
            string text = "held";
            Exact.All(
                Exact.Check("two holders of null", true, nullOne.Equals(nullTwo)),
                Exact.Check("null against 5", false, nullOne.Equals(five)),
                Exact.Check("5 against null", false, five.Equals(nullOne)),
                Exact.Check("5 against another 5", true, five.Equals(new ValueHolder(5))),
                Exact.Check("5 against 5L", false, five.Equals(new ValueHolder(5L))),
                Exact.Check("a derived holder of 5", true, five.Equals(new DerivedHolder(5))),
                Exact.Check("the held object itself", false, five.Equals(5)),
                Exact.Check("null", false, five.Equals(null)),
                Exact.Check("value", (object)text, new ValueHolder(text).value),
                Exact.Check("hash of a held value", text.GetHashCode(), new ValueHolder(text).GetHashCode()),
                Exact.Check("hash of null: the holder's identity", System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(nullOne), nullOne.GetHashCode()));
        }
    }
}
