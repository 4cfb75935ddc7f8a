// The script log callback: the three script levels arrive with the engine's log types, an entry
// logged inside the handler does not reach it again, a throwing handler is reported once and left
// for that entry, the threaded form hears a job-scheduler worker; and the console reaches the log.
using System;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.ApplicationTests
{
    public static class LogCallbackTests
    {
        [CorvaTest]
        public static void LevelsArriveWithTheirLogTypes()
        {
            List<string> heard = new List<string>();
            Application.RegisterLogCallback((condition, trace, type) => heard.Add(type + ":" + condition));
            try
            {
                Debug.Log("plain entry");
                Debug.LogWarning("warning entry");
                Debug.LogError("error entry");
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Debug.Log("after removal");
            Assert.Equal("3:plain entry|2:warning entry|0:error entry", string.Join("|", heard.ToArray()));
        }

        [CorvaTest]
        public static void AnEntryLoggedByTheHandlerDoesNotComeBack()
        {
            List<string> heard = new List<string>();
            Application.RegisterLogCallback((condition, trace, type) => {
                heard.Add(condition);
                Debug.Log("logged by the handler for " + condition);
            });
            try
            {
                Debug.Log("first");
                Debug.Log("second");
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Assert.Equal("first|second", string.Join("|", heard.ToArray()));
        }

        [CorvaTest]
        public static void AThrowingHandlerIsReportedOnceAndNotCalledAgainForThatEntry()
        {
            int calls = 0;
            Application.RegisterLogCallback((condition, trace, type) => {
                ++calls;
                throw new InvalidOperationException("the handler failed on " + condition);
            });
            CapturedLog.Clear();
            try
            {
                Debug.Log("entry one");
                Assert.Equal(1, calls, "calls for the first entry");
                Debug.Log("entry two");
                Assert.Equal(2, calls, "the handler stays registered for the next entry");
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Assert.Equal(1, CapturedLog.ConsoleCountContaining("the handler failed on entry one"), "reports of the first");
            Assert.Equal(1, CapturedLog.ConsoleCountContaining("the handler failed on entry two"), "reports of the second");
        }

        [CorvaTest]
        public static void OnlyTheThreadedFormHearsAWorkerThread()
        {
            List<string> heard = new List<string>();
            Application.LogCallback handler = (condition, trace, type) => { lock (heard) heard.Add(type + ":" + condition); };
            try
            {
                Application.RegisterLogCallback(handler);
                Assert.True(Native.LogOnJobWorker("from a worker, unthreaded"), "the job ran on a worker");
                Application.RegisterLogCallbackThreaded(handler);
                Assert.True(Native.LogOnJobWorker("from a worker, threaded"), "the job ran on a worker");
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            lock (heard)
                Assert.Equal("3:from a worker, threaded", string.Join("|", heard.ToArray()));
        }

        // The engine set the console up before the tests ran: nothing here calls ConsoleSetup.
        [CorvaTest]
        public static void ConsoleOutputReachesTheEngineLog()
        {
            CapturedLog.Clear();
            Console.WriteLine("a console line with %s and %n in it");
            Console.Write('#');
            Console.Write("{0}|", 7);
            Assert.Equal("a console line with %s and %n in it" + Environment.NewLine + "#7|", CapturedLog.ConsoleText());
        }
    }
}
