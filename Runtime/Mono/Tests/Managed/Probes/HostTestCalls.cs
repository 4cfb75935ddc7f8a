// Internal calls the host tests and the benchmark exercise, under their registered names.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public static class HostTestCalls
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int Noop(int value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string EchoString(string text);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void RaiseAfterStringAndLock(string text);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void RaiseLongMessage(int length, char fill);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int TransformInstanceID(Transform transform);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int BoolToInt(bool value);

        [MethodImpl(MethodImplOptions.NoInlining)]
        public static int Empty(int value) { return value; }

        // Each returns the count of exceptions caught, or the loop's sum.
        public static int RaiseMany(int count)
        {
            int caught = 0;
            for (int i = 0; i < count; ++i)
            {
                try { RaiseAfterStringAndLock("an engine string long enough to need the heap, not a small buffer"); }
                catch (CorvaException) { ++caught; }
            }
            return caught;
        }

        public static string CatchMessage(int length, char fill)
        {
            try { RaiseLongMessage(length, fill); return null; }
            catch (CorvaException e) { return e.Message; }
        }

        public static string CatchTransform(Transform transform)
        {
            try { return "id " + TransformInstanceID(transform); }
            catch (NullReferenceException e) { return "NullReferenceException:" + e.Message; }
        }

        public static int LoopInternalCall(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += Noop(i);
            return sum;
        }

        public static int LoopManagedCall(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += Empty(i);
            return sum;
        }
    }
}
