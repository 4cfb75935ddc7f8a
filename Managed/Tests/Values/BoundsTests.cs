// Bounds: the derived corners and size, SetMinMax and Encapsulate, equality and text.
using System;
using System.Globalization;
using System.Threading;
using CorvaEngine;
using CorvaTests.MathTests;

namespace CorvaTests.ValueTests
{
    public static class BoundsTests
    {
        [CorvaTest]
        public static void CornersAndSize()
        {
            Bounds b = new Bounds(new Vector3(1f, 1f, 1f), new Vector3(2f, 4f, 6f));
            Exact.All(
                Exact.Check("centre", new Vector3(1f, 1f, 1f), b.center),
                Exact.Check("extents are half the size", new Vector3(1f, 2f, 3f), b.extents),
                Exact.Check("size", new Vector3(2f, 4f, 6f), b.size),
                Exact.Check("min", new Vector3(0f, -1f, -2f), b.min),
                Exact.Check("max", new Vector3(2f, 3f, 4f), b.max));
        }

        [CorvaTest]
        public static void SetMinMaxAndEncapsulate()
        {
            Bounds b = new Bounds();
            b.SetMinMax(new Vector3(-1f, 2f, 0f), new Vector3(3f, 4f, -2f));
            Bounds grown = new Bounds(new Vector3(0f, 0f, 0f), new Vector3(2f, 2f, 2f));
            grown.Encapsulate(new Vector3(5f, -3f, 0.5f));
            Bounds inside = new Bounds(new Vector3(0.5f, 0.25f, -1f), new Vector3(3f, 1f, 0.5f));
            inside.Encapsulate(new Vector3(0.75f, 0.5f, -1f));
            Exact.All(
                Exact.Check("centre", new Vector3(1f, 3f, -1f), b.center),
                // z's min lies above its max: the extent stays negative.
                Exact.Check("extents", new Vector3(2f, 1f, -1f), b.extents),
                Exact.Check("grown min", new Vector3(-1f, -3f, -1f), grown.min),
                Exact.Check("grown max", new Vector3(5f, 1f, 1f), grown.max),
                Exact.Check("a point inside: centre", new Vector3(0.5f, 0.25f, -1f), inside.center),
                Exact.Check("a point inside: extents", new Vector3(1.5f, 0.5f, 0.25f), inside.extents));
        }

        [CorvaTest]
        public static void EqualityAndText()
        {
            Bounds b = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(2f, 2f, 2f));
            Bounds nan = new Bounds(new Vector3(float.NaN, 0f, 0f), new Vector3(1f, 1f, 1f));
            string text = null;
            Exact.InCommaCulture(() => text = new Bounds(new Vector3(1.5f, 2f, 3f), new Vector3(1f, 1f, 1f)).ToString());
            Exact.All(
                Exact.Check("same", true, ((object)b).Equals(new Bounds(new Vector3(1f, 2f, 3f), new Vector3(2f, 2f, 2f)))),
                Exact.Check("another extent", false, ((object)b).Equals(new Bounds(new Vector3(1f, 2f, 3f), new Vector3(2f, 2f, 2.000001f)))),
                Exact.Check("a boxed Color", false, ((object)b).Equals(new Color(1f, 2f, 3f, 1f))),
                Exact.Check("NaN centre equals itself", true, ((object)nan).Equals(nan)),
                Exact.Check("text", "Bounds(centre (1.5, 2.0, 3.0), extents (0.5, 0.5, 0.5))", text));
        }

        // hash(centre) ^ (hash(extents) << 2) with the vectors' hashes, where no component is -0
        // or not-a-number.
        [CorvaTest]
        public static void HashFromTheVectorHashes()
        {
            Vector3 c = new Vector3(1f, -2f, 0.5f), e = new Vector3(3f, 0.25f, 7f);
            Bounds b = new Bounds();
            b.center = c;
            b.extents = e;
            Assert.Equal(c.GetHashCode() ^ (e.GetHashCode() << 2), b.GetHashCode());
        }
    }
}
