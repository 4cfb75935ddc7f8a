// A transform's world position read and written from managed code three levels deep, against the
// floor of any call into native code (an internal call that does nothing, of the getter's shape)
// plus the C++ getter and setter timed in C++ on the same transform, all in one run. Goal: a read
// within 2x the empty call plus the C++ getter.
using System;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    public static class TransformBenchmark
    {
        const int kCount = 1000000;
        const double kReadGoal = 2.0;

        static float GetLoop(Transform t, int count)
        {
            float sum = 0;
            for (int i = 0; i < count; ++i)
                sum += t.position.x;
            return sum;
        }

        static void SetLoop(Transform t, Vector3 position, int count)
        {
            for (int i = 0; i < count; ++i)
                t.position = position;
        }

        [CorvaTest]
        public static void PositionThreeLevelsDeepAgainstAnEmptyCallAndCpp()
        {
            var root = new GameObject("root");
            var middle = new GameObject("middle");
            var leaf = new GameObject("leaf");
            middle.transform.parent = root.transform;
            leaf.transform.parent = middle.transform;
            root.transform.localPosition = new Vector3(1, 2, 3);
            root.transform.localRotation = Quaternion.Euler(10, 20, 30);
            middle.transform.localPosition = new Vector3(-4, 5, 0.5f);
            middle.transform.localScale = new Vector3(2, 2, 2);
            leaf.transform.localPosition = new Vector3(0.25f, -1, 7);
            Transform t = leaf.transform;
            Vector3 position = t.position;
            Assert.True(t.parent.parent == root.transform, "three levels");

            // Compiled before anything is timed.
            GetLoop(t, 1);
            Figures.EmptyCalls(t, 1);
            SetLoop(t, position, 1);
            long before = GC.GetAllocatedBytesForCurrentThread();
            GetLoop(t, kCount);
            SetLoop(t, position, kCount);
            long allocated = GC.GetAllocatedBytesForCurrentThread() - before;

            double get = double.MaxValue, set = double.MaxValue, empty = double.MaxValue;
            double cppGet = double.MaxValue, cppSet = double.MaxValue;
            for (int round = 0; round < Figures.kRounds; ++round)
            {
                get = Math.Min(get, Figures.Seconds(() => GetLoop(t, kCount)));
                set = Math.Min(set, Figures.Seconds(() => SetLoop(t, position, kCount)));
                empty = Math.Min(empty, Figures.Seconds(() => Figures.EmptyCalls(t, kCount)));
                double cppGetSeconds = Native.TimeTransformGetPosition(t, kCount);
                double cppSetSeconds = Native.TimeTransformSetPosition(t, kCount);
                Assert.True(cppGetSeconds >= 0 && cppSetSeconds >= 0, "the native loops find the transform");
                cppGet = Math.Min(cppGet, cppGetSeconds);
                cppSet = Math.Min(cppSet, cppSetSeconds);
            }
            Assert.True(t.position == position, "the writes kept the position");

            double getNs = Figures.NanosecondsPer(get, kCount);
            double setNs = Figures.NanosecondsPer(set, kCount);
            double emptyNs = Figures.NanosecondsPer(empty, kCount);
            double cppGetNs = Figures.NanosecondsPer(cppGet, kCount);
            double cppSetNs = Figures.NanosecondsPer(cppSet, kCount);
            Figures.Report("transform.position three levels deep, ns per call, best of " + Figures.kRounds +
                           " rounds of " + kCount + ": empty internal call " + Figures.Format(emptyNs) +
                           ", C++ GetPosition " + Figures.Format(cppGetNs) + ", C++ SetPosition " +
                           Figures.Format(cppSetNs));
            Figures.Report("  get " + Figures.Format(getNs) + ", " + Figures.Format(getNs / (emptyNs + cppGetNs)) +
                           "x (empty call + C++ getter); set " + Figures.Format(setNs) + ", " +
                           Figures.Format(setNs / (emptyNs + cppSetNs)) + "x (empty call + C++ setter); " + allocated +
                           " bytes allocated over " + (2 * kCount) + " calls");
            Figures.Goal(getNs <= kReadGoal * (emptyNs + cppGetNs),
                         "a position read within " + kReadGoal + "x the empty call plus the C++ getter");
            CorvaEngine.Object.DestroyImmediate(root);
            Figures.FailOnMissedGoals();
        }
    }
}
