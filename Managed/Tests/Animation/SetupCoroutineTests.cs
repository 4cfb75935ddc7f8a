// SetupCoroutine, the engine's reflective way into script methods: the overload chosen by the
// argument, private methods found, instance and static methods kept apart, and what reflection
// raises reaching the engine, which logs it.
using System;
using System.Collections;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.AnimationTests
{
    // Methods the tests call through reflection only.
#pragma warning disable 169
    sealed class Target
    {
        public string log = "";
        static string s_Log = "";

        public static string TakeStaticLog() { string log = s_Log; s_Log = ""; return log; }

        void Hit() { log += "none;"; }
        void Hit(string text) { log += "text:" + text + ";"; }
        public int Answer() { return 42; }
        int Twice(int value) { return 2 * value; }
        static void Tally() { s_Log += "static none;"; }
        static void Tally(string text) { s_Log += "static text:" + text + ";"; }
        static int StaticTwice(int value) { return 2 * value; }
    }
#pragma warning restore 169

    // A script the engine calls with an argument it has no conversion for.
    public sealed class FloatReceiver : MonoBehaviour
    {
        public static string log = "";
        void TakesFloat(float value) { log += "float:" + value.ToString(System.Globalization.CultureInfo.InvariantCulture) + ";"; }
    }

    public static class SetupCoroutineTests
    {
        [CorvaTest]
        public static void InvokeMemberPicksTheOverloadByItsArgument()
        {
            Target target = new Target();
            Assert.True(SetupCoroutine.InvokeMember(target, "Hit", null) == null, "a void method gives null");
            Assert.Equal("none;", target.log, "null: the method without parameters");
            SetupCoroutine.InvokeMember(target, "Hit", "x");
            Assert.Equal("none;text:x;", target.log, "an argument: the one-parameter method");
            Assert.Equal(42, SetupCoroutine.InvokeMember(target, "Answer", null), "a public method's result");
            Assert.Equal(14, SetupCoroutine.InvokeMember(target, "Twice", 7), "a private method's result");
        }

        [CorvaTest]
        public static void InvokeStaticPicksTheOverloadByItsArgument()
        {
            Target.TakeStaticLog();
            SetupCoroutine.InvokeStatic(typeof(Target), "Tally", null);
            SetupCoroutine.InvokeStatic(typeof(Target), "Tally", "y");
            Assert.Equal("static none;static text:y;", Target.TakeStaticLog());
            Assert.Equal(10, SetupCoroutine.InvokeStatic(typeof(Target), "StaticTwice", 5), "a private static method");
        }

        [CorvaTest]
        public static void InstanceAndStaticMethodsStayApart()
        {
            Target target = new Target();
            Assert.Throws<MissingMethodException>(() => SetupCoroutine.InvokeMember(target, "Tally", null), "a static method by member");
            Assert.Throws<MissingMethodException>(() => SetupCoroutine.InvokeStatic(typeof(Target), "Hit", null), "an instance method by static");
            Assert.Equal("", Target.TakeStaticLog());
            Assert.Equal("", target.log);
        }

        [CorvaTest]
        public static void ReflectionsExceptionsComeOutUnchanged()
        {
            Target target = new Target();
            Assert.Throws<MissingMethodException>(() => SetupCoroutine.InvokeMember(target, "NoSuchMethod", null), "an unknown name");
            Assert.Throws<MissingMethodException>(() => SetupCoroutine.InvokeStatic(typeof(Target), "NoSuchMethod", "x"), "an unknown static name");
            Assert.Throws<MissingMethodException>(() => SetupCoroutine.InvokeMember(target, "Twice", "not a number"), "an unfit argument");
            Assert.Throws<MissingMethodException>(() => SetupCoroutine.InvokeMember(target, "Answer", 1), "an argument too many");
            Assert.Throws<NullReferenceException>(() => SetupCoroutine.InvokeMember(null, "Hit", null), "no target");
            Assert.Throws<NullReferenceException>(() => SetupCoroutine.InvokeStatic(null, "Tally", null), "no type");
            Assert.Equal("", target.log, "nothing was called");
        }

        // The engine finds TakesFloat, has no conversion from a string and hands the call to
        // InvokeMember, whose binder finds no method taking one: the engine logs that exception.
        [CorvaTest]
        public static IEnumerator AMissingMethodReachesTheEngineWhichLogsIt()
        {
            GameObject holder = new GameObject("Float Receiver");
            holder.AddComponent(typeof(FloatReceiver));
            yield return null;
            FloatReceiver.log = "";
            Native.ClearCapturedLog();
            holder.SendMessage("TakesFloat", "4.5", 0);
            Assert.Equal("", FloatReceiver.log, "the method was not called");
            int logged = 0;
            for (int i = 0; i < Native.CapturedLogCount(); ++i)
            {
                string message = Native.CapturedLogMessage(i);
                if (message.Contains("MissingMethodException") && message.Contains("TakesFloat"))
                    ++logged;
            }
            Assert.Equal(1, logged, "logged once");
            holder.SendMessage("TakesFloat", 4.5f, 0);
            Assert.Equal("float:4.5;", FloatReceiver.log, "a float goes straight in");
            CorvaEngine.Object.Destroy(holder, 0.0f);
        }
    }
}
