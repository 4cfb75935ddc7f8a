// Tests that end their process, run one per child process by UnhandledExceptionTests.cpp: an
// exception nothing caught, on the main thread or another one, with the handler registered by the
// host alone or once more. None of them returns to the runner.
using System;
using System.Threading;
using CorvaEngine;

namespace CorvaTests.LoggingTests
{
    public static class UnhandledChildren
    {
        static Exception Chain()
        {
            try
            {
                try
                {
                    throw new InvalidOperationException("inner words");
                }
                catch (Exception inner)
                {
                    throw new CorvaException("outer words", inner);
                }
            }
            catch (Exception outer)
            {
                return outer;
            }
        }

        static void OnAnotherThread()
        {
            var thread = new Thread(() => { throw (Exception)Chain(); });
            thread.Start();
            thread.Join();
            Native.Report("the process went on after the thread's exception");
        }

        [CorvaTest]
        public static void MainThread()
        {
            Native.ReportUnhandledException(Chain());
        }

        [CorvaTest]
        public static void RegisteredAgainThenMainThread()
        {
            UnhandledExceptionHandler.RegisterUECatcher();
            Native.ReportUnhandledException(Chain());
        }

        [CorvaTest]
        public static void OtherThread()
        {
            OnAnotherThread();
        }

        [CorvaTest]
        public static void RegisteredAgainThenOtherThread()
        {
            UnhandledExceptionHandler.RegisterUECatcher();
            OnAnotherThread();
        }
    }
}
