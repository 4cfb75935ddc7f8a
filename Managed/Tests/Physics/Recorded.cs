// What the scripted doubles of the pending physics calls record, and the hit records' private
// fields, which only native queries write, set here for the accessors to read.
using System;
using System.Globalization;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    static class Recorded
    {
        // The lines the doubles recorded during the call, without the last line feed; empty when
        // nothing reached native code.
        public static string During(Action call)
        {
            Native.TakeScriptedDoubleCalls();
            call();
            return Native.TakeScriptedDoubleCalls().TrimEnd('\n');
        }

        // The one line the call recorded; a call that reached no double fails, since then the
        // physics calls are registered and these checks belong against the physics layer.
        public static string Line(Action call)
        {
            string calls = During(call);
            if (calls.Length == 0)
                Assert.Fail("no scripted double recorded the call: are the physics calls registered now?");
            return calls;
        }

        // A boxed record with its private fields set, as a native query would leave it.
        public static T With<T>(T record, params object[] namesAndValues) where T : struct
        {
            object boxed = record;
            for (int i = 0; i < namesAndValues.Length; i += 2)
            {
                string name = (string)namesAndValues[i];
                FieldInfo field = typeof(T).GetField(name, BindingFlags.Instance | BindingFlags.NonPublic);
                if (field == null)
                    throw new ArgumentException(typeof(T).Name + " has no field " + name);
                field.SetValue(boxed, namesAndValues[i + 1]);
            }
            return (T)boxed;
        }

        public static string Text(Vector3 v)
        {
            return "(" + Text(v.x) + ", " + Text(v.y) + ", " + Text(v.z) + ")";
        }

        public static string Text(float f)
        {
            return f.ToString("R", CultureInfo.InvariantCulture);
        }
    }
}
