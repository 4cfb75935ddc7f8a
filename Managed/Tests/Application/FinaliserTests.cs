// Finalising operations and coroutines while frames run: each native object is given back once,
// on the main thread, whatever thread the collector finalises on.
using System;
using System.Collections;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests.ApplicationTests
{
    public class FinalisedCoroutineBehaviour : MonoBehaviour
    {
        public IEnumerator OneFrame()
        {
            yield return null;
        }
    }

    public static class FinaliserTests
    {
        const int kCount = 40;

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void MakeUnreferencedOperations()
        {
            for (int i = 0; i < kCount; ++i)
                Assert.True(Native.MakeCountedAsyncOperation() != null, "operation " + i);
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void StartUnreferencedCoroutines(FinalisedCoroutineBehaviour behaviour)
        {
            for (int i = 0; i < kCount; ++i)
                Assert.True(behaviour.StartCoroutine(behaviour.OneFrame()) != null, "coroutine " + i);
        }

        static void Collect()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        [CorvaTest]
        public static IEnumerator OperationsAreReleasedOnceOnTheMainThread()
        {
            int before = Native.CountedAsyncOperationsDeleted();
            MakeUnreferencedOperations();
            for (int frame = 0; frame < 10; ++frame)
            {
                Collect();
                yield return null;
            }
            Assert.Equal(kCount, Native.CountedAsyncOperationsDeleted() - before, "operations deleted");
            Assert.Equal(0, Native.CountedAsyncOperationsDeletedOffMainThread(), "deleted off the main thread");
        }

        [CorvaTest]
        public static IEnumerator CoroutinesAreReleasedOnceTheirObjectsAreFinalised()
        {
            GameObject holder = new GameObject("coroutine holder");
            FinalisedCoroutineBehaviour behaviour = (FinalisedCoroutineBehaviour)holder.AddComponent(typeof(FinalisedCoroutineBehaviour));
            Assert.True(behaviour != null, "the behaviour was added");
            int baseline = Native.LiveCoroutineCount();
            StartUnreferencedCoroutines(behaviour);
            Assert.Equal(baseline + kCount, Native.LiveCoroutineCount(), "running");
            yield return null;
            yield return null;
            for (int frame = 0; frame < 10; ++frame)
            {
                Collect();
                yield return null;
            }
            Assert.Equal(baseline, Native.LiveCoroutineCount(), "records left once the coroutines ended and were finalised");
            CorvaEngine.Object.DestroyImmediate(holder);
        }
    }
}
