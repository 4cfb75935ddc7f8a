// The script calls on good and bad receivers: coroutines need a script object on an active game
// object, every call that needs a native object raises the null-reference exception without one,
// the destroying and naming calls stay neutral, and a repeat rate must be 0 or above 0.00001.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.Objects
{
    public static class ScriptCallTests
    {
        const string kRateMessage = "Invoke repeat rate has to be larger than 0.00001F)";

        [CorvaTest]
        public static IEnumerator ACoroutineRunsOnAnActiveGameObject()
        {
            GameObject holder = new GameObject("Runner");
            Counter counter = (Counter)holder.AddComponent(typeof(Counter));
            Assert.True(counter.StartCoroutine(counter.Steps()) != null, "a handle by enumerator");
            Assert.True(counter.StartCoroutine("Steps") != null, "a handle by name");
            Assert.Equal(2, counter.steps, "both ran their first step at once");
            yield return null;
            Assert.Equal(4, counter.steps, "and one more each in the next frame");
            counter.StopAllCoroutines();
        }

        [CorvaTest]
        public static void StartCoroutineOnAScriptableObjectLogsAndReturnsNull()
        {
            Notes notes = new Notes();
            notes.name = "Notes";
            Native.ClearCapturedLog();
            Assert.True(Wrappers.StartCoroutineOn(notes, notes.Steps()) == null, "no handle by enumerator");
            Assert.Equal(1, Wrappers.LoggedWith("Coroutine couldn't be started because the the game object 'Notes' is inactive!"),
                         "the refusal by enumerator is logged");
            Assert.True(Wrappers.StartCoroutineOn(notes, "Steps") == null, "no handle by name");
            Assert.Equal(1, Wrappers.LoggedWith("Coroutine 'Steps' couldn't be started because the the game object 'Notes' is inactive!"),
                         "the refusal by name is logged");
            Assert.Equal(0, notes.steps, "neither ran a step");
        }

        [CorvaTest]
        public static void StartCoroutineOnAnInactiveGameObjectLogsAndReturnsNull()
        {
            GameObject holder = new GameObject("Asleep");
            Counter counter = (Counter)holder.AddComponent(typeof(Counter));
            holder.SetActive(false);
            Native.ClearCapturedLog();
            Assert.True(counter.StartCoroutine(counter.Steps()) == null, "no handle by enumerator");
            Assert.True(counter.StartCoroutine("Steps") == null, "no handle by name");
            Assert.Equal(1, Wrappers.LoggedWith("Coroutine couldn't be started because the the game object 'Asleep' is inactive!"), "by enumerator");
            Assert.Equal(1, Wrappers.LoggedWith("Coroutine 'Steps' couldn't be started because the the game object 'Asleep' is inactive!"), "by name");
            Assert.Equal(0, counter.steps);
        }

        [CorvaTest]
        public static void CoroutineArgumentsAreChecked()
        {
            GameObject holder = new GameObject("Checked");
            Counter counter = (Counter)holder.AddComponent(typeof(Counter));
            Native.ClearCapturedLog();
            Assert.Throws<NullReferenceException>(() => counter.StartCoroutine((IEnumerator)null), "a null enumerator");
            Assert.Throws<NullReferenceException>(() => counter.StartCoroutine((string)null), "a null name");
            Assert.True(counter.StartCoroutine("NoSuchMethod") == null, "a name the script lacks");
            Assert.Equal(1, Wrappers.LoggedWith("Coroutine 'NoSuchMethod' couldn't be started!"), "is logged");
            // A game object is no script object, whatever the caller's code claims.
            ArgumentException notAScript = Assert.Throws<ArgumentException>(() => Wrappers.StartCoroutineOn(holder, counter.Steps()));
            Assert.Equal("Coroutines can only be started from a MonoBehaviour", notAScript.Message);
            counter.StopCoroutine(null);
        }

        static IEnumerator Nothing()
        {
            yield break;
        }

        // Each receiver that has no native object: a null reference, a destroyed script, a script
        // made with new.
        static Counter[] DeadReceivers()
        {
            GameObject holder = new GameObject("Dead");
            Counter destroyed = (Counter)holder.AddComponent(typeof(Counter));
            CorvaEngine.Object.DestroyImmediate(destroyed);
            return new Counter[] { null, destroyed, new Counter() };
        }

        [CorvaTest]
        public static void ScriptCallsWithoutANativeObjectRaiseTheNullReferenceException()
        {
            string[] receivers = { "a null reference", "a destroyed script", "a script made with new" };
            Counter[] dead = DeadReceivers();
            for (int i = 0; i < dead.Length; ++i)
            {
                Counter r = dead[i];
                Action[] calls =
                {
                    () => r.Invoke("Tick", 0.5f),
                    () => r.InvokeRepeating("Tick", 0.5f, 1.0f),
                    () => r.CancelInvoke("Tick"),
                    () => r.CancelInvoke(),
                    () => r.StartCoroutine(Nothing()),
                    () => r.StartCoroutine("Steps"),
                    () => r.StartCoroutine("Steps", 3),
                    () => r.StopCoroutine("Steps"),
                    () => r.StopAllCoroutines(),
                    () => { string unused = r.name; },
                    () => r.name = "renamed",
                };
                for (int c = 0; c < calls.Length; ++c)
                    Assert.Throws<NullReferenceException>(calls[c], "call " + c + " on " + receivers[i]);
            }
        }

        [CorvaTest]
        public static IEnumerator DestroyingAndNamingCallsStayNeutralWithoutANativeObject()
        {
            GameObject gone = new GameObject("Gone");
            CorvaEngine.Object.DestroyImmediate(gone);
            Counter[] dead = DeadReceivers();
            CorvaEngine.Object[] receivers = { dead[0], dead[1], dead[2], gone };
            string[] names = { "a null reference", "a destroyed script", "a script made with new", "a destroyed game object" };
            Native.ClearCapturedLog();
            for (int i = 0; i < receivers.Length; ++i)
            {
                CorvaEngine.Object r = receivers[i];
                CorvaEngine.Object.Destroy(r);
                CorvaEngine.Object.Destroy(r, 1.0f);
                CorvaEngine.Object.DestroyImmediate(r);
                CorvaEngine.Object.DontDestroyOnLoad(r);
                if ((object)r != null)
                    Assert.Equal("null", r.ToString(), "the text of " + names[i]);
            }
            Assert.Equal(0, Native.CapturedLogCount(), "nothing is logged");
            yield return 70;
            Assert.Equal(0, Native.CapturedLogCount(), "nor when the delayed destructions would be due");
        }

        [CorvaTest]
        public static IEnumerator RepeatRatesNeitherZeroNorAboveTheLimitRaise()
        {
            GameObject holder = new GameObject("Rates");
            Counter counter = (Counter)holder.AddComponent(typeof(Counter));
            float[] refused = { float.NaN, -1.0f, -0.00002f, 1e-6f, 0.00001f, float.NegativeInfinity };
            foreach (float rate in refused)
            {
                CorvaException raised = Assert.Throws<CorvaException>(() => counter.InvokeRepeating("Tick", 0.0f, rate),
                                                                      "rate " + rate);
                Assert.Equal(kRateMessage, raised.Message, "rate " + rate);
            }
            yield return 3;
            Assert.Equal(0, counter.ticks, "a refused rate schedules nothing");

            // 0 (of either sign) calls once; just above the limit repeats.
            counter.InvokeRepeating("Tick", 0.0f, 0.0f);
            counter.InvokeRepeating("Tick", 0.0f, -0.0f);
            yield return 3;
            Assert.Equal(2, counter.ticks, "a rate of 0 calls once");
            counter.InvokeRepeating("Tick", 0.0f, 0.5f);
            yield return 1;
            int first = counter.ticks;
            yield return 40;
            Assert.True(counter.ticks > first, "a rate of 0.5 repeats within 40 frames");
            counter.CancelInvoke();
            int cancelled = counter.ticks;
            yield return 40;
            Assert.Equal(cancelled, counter.ticks, "nothing runs after CancelInvoke");
            counter.InvokeRepeating("Tick", 1000.0f, 0.000011f);
            counter.CancelInvoke("Tick");
        }

        [CorvaTest]
        public static void LogMessageLogsTheObjectsText()
        {
            Native.ClearCapturedLog();
            MonoBehaviour.LogMessage(12.5);
            MonoBehaviour.LogMessage(null);
            Assert.Equal(2, Native.CapturedLogCount(), "two entries");
            Assert.Equal("12.5", Native.CapturedLogMessage(0));
            Assert.True(Native.CapturedLogMessage(1).Length > 0, "a fixed text for null");
        }
    }
}
