// Rect: half-open containment, the derived and settable edges, equality, hash and text.
using System;
using System.Globalization;
using System.Threading;
using CorvaEngine;
using CorvaTests.MathTests;

namespace CorvaTests.ValueTests
{
    public static class RectTests
    {
        static string Contains(Rect r, float x, float y, bool expected)
        {
            string what = r + " contains (" + x.ToString("R", CultureInfo.InvariantCulture) + ", " + y.ToString("R", CultureInfo.InvariantCulture) + ")";
            string two = Exact.Check(what + " as a Vector2", expected, r.Contains(new Vector2(x, y)));
            return two ?? Exact.Check(what + " as a Vector3", expected, r.Contains(new Vector3(x, y, 100f)));
        }

        [CorvaTest]
        public static void ContainsIsHalfOpen()
        {
            Rect r = new Rect(0f, 0f, 10f, 10f);
            Exact.All(
                Contains(r, 0f, 0f, true),
                Contains(r, 9.99f, 9.99f, true),
                Contains(r, 5f, 5f, true),
                Contains(r, 10f, 5f, false),
                Contains(r, 5f, 10f, false),
                Contains(r, -0.01f, 5f, false),
                Contains(r, 5f, -0.01f, false),
                Contains(r, float.NaN, 5f, false),
                Contains(r, 5f, float.NaN, false),
                Contains(new Rect(0f, 0f, 0f, 10f), 0f, 5f, false),
                // Its xMax, 5, lies below its xMin, 10.
                Contains(new Rect(10f, 0f, -5f, 10f), 7f, 5f, false),
                Contains(new Rect(10f, 0f, -5f, 10f), 10f, 5f, false),
                Contains(new Rect(float.NaN, 0f, 10f, 10f), 5f, 5f, false));
        }

        [CorvaTest]
        public static void Edges()
        {
            Rect mm = Rect.MinMaxRect(5f, 5f, 1f, 1f);
            Rect r = new Rect(2f, 3f, 10f, 10f);
            Rect wider = r;
            wider.xMax = 4f;
            Rect lower = r;
            lower.yMax = 1f;
            Rect copy = new Rect(r);
            copy.x = 7f;
            Exact.All(
                Exact.Check("MinMaxRect width", -4f, mm.width),
                Exact.Check("MinMaxRect height", -4f, mm.height),
                Exact.Check("MinMaxRect origin", new Vector2(5f, 5f), new Vector2(mm.x, mm.y)),
                Exact.Check("xMin, yMin", new Vector2(2f, 3f), new Vector2(r.xMin, r.yMin)),
                Exact.Check("xMax, yMax", new Vector2(12f, 13f), new Vector2(r.xMax, r.yMax)),
                Exact.Check("xMax = 4: width", 2f, wider.width),
                Exact.Check("xMax = 4: x stays", 2f, wider.x),
                Exact.Check("yMax = 1: height", -2f, lower.height),
                Exact.Check("yMax = 1: y stays", 3f, lower.y),
                Exact.Check("a copy is its own", 2f, r.x),
                Exact.Check("the copy's fields", new Vector4(7f, 3f, 10f, 10f), new Vector4(copy.x, copy.y, copy.width, copy.height)));
        }

        static int Bits(float f) { return BitConverter.SingleToInt32Bits(f); }

        [CorvaTest]
        public static void EqualityHashAndText()
        {
            object unit = new Rect(0f, 0f, 1f, 1f);
            Rect odd = new Rect(-1.5f, 2.25f, 1e7f, -3f);
            string text = null;
            Exact.InCommaCulture(() => text = new Rect(1.5f, -2f, 3.25f, 100f).ToString());
            Exact.All(
                Exact.Check("same", true, unit.Equals(new Rect(0f, 0f, 1f, 1f))),
                Exact.Check("height 1.000001", false, unit.Equals(new Rect(0f, 0f, 1f, 1.000001f))),
                Exact.Check("a boxed Vector4", false, unit.Equals(new Vector4(0f, 0f, 1f, 1f))),
                Exact.Check("-0 against +0", true, unit.Equals(new Rect(-0f, 0f, 1f, 1f))),
                Exact.Check("NaN equals NaN", true, ((object)new Rect(float.NaN, 0f, 1f, 1f)).Equals(new Rect(float.NaN, 0f, 1f, 1f))),
                Exact.Check("hash", Bits(-1.5f) ^ (Bits(1e7f) << 2) ^ (Bits(2.25f) >> 2) ^ (Bits(-3f) >> 1), odd.GetHashCode()),
                Exact.Check("text", "Rect(x 1.50, y -2.00, width 3.25, height 100.00)", text));
        }
    }
}
