// A skinned renderer's local bounds come back exactly as native code wrote them, bit for bit.
using System;
using CorvaEngine;

namespace CorvaTests.RenderingTests
{
    public static class SkinnedMeshRendererTests
    {
        static int Bits(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0); }

        static void ExpectSame(float expected, float actual, string what)
        {
            Assert.Equal(Bits(expected), Bits(actual), what + ": expected " + expected.ToString("R") + ", got " + actual.ToString("R"));
        }

        static void ExpectSame(Bounds expected, Bounds actual, string what)
        {
            ExpectSame(expected.m_Center.x, actual.m_Center.x, what + " centre x");
            ExpectSame(expected.m_Center.y, actual.m_Center.y, what + " centre y");
            ExpectSame(expected.m_Center.z, actual.m_Center.z, what + " centre z");
            ExpectSame(expected.m_Extents.x, actual.m_Extents.x, what + " extent x");
            ExpectSame(expected.m_Extents.y, actual.m_Extents.y, what + " extent y");
            ExpectSame(expected.m_Extents.z, actual.m_Extents.z, what + " extent z");
        }

        [CorvaTest]
        public static void LocalBoundsAreWhatNativeCodeWrote()
        {
            GameObject owner = new GameObject("Skinned");
            SkinnedMeshRenderer renderer = (SkinnedMeshRenderer)owner.AddComponent(typeof(SkinnedMeshRenderer));
            // Values no arithmetic keeps by accident: a negative zero, a denormal, the largest float,
            // a negative extent.
            Bounds written;
            written.m_Center = new Vector3(-0.0f, 1.5e-44f, float.MaxValue);
            written.m_Extents = new Vector3(0.1f, -3.25f, 7e-30f);
            Native.WriteSkinnedLocalBounds(renderer, ref written);
            Bounds native;
            Native.ReadSkinnedLocalBounds(renderer, out native);
            ExpectSame(written, native, "native code keeps what it wrote");
            ExpectSame(native, renderer.localBounds, "localBounds");

            Bounds set;
            set.m_Center = new Vector3(1, 2, 3);
            set.m_Extents = new Vector3(0.5f, 0.25f, 0.125f);
            renderer.localBounds = set;
            Native.ReadSkinnedLocalBounds(renderer, out native);
            ExpectSame(set, native, "the setter hands the bounds over unchanged");
        }

        [CorvaTest]
        public static void TheNormalsFlagAlwaysReadsTrue()
        {
            GameObject owner = new GameObject("Flags");
            SkinnedMeshRenderer renderer = (SkinnedMeshRenderer)owner.AddComponent(typeof(SkinnedMeshRenderer));
            renderer.skinNormals = false;
            Assert.True(renderer.skinNormals, "writing has no effect");
        }
    }
}
