// What the tween tests share: a clean registry, objects made and destroyed per test, a receiver
// that logs the callback messages it gets with their frame, and vector comparisons.
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace TweenTests
{
    // One line per message: "name payload fN", N counted from the frame the log was cleared in.
    public class CallbackLog : MonoBehaviour
    {
        public static readonly List<string> lines = new List<string>();
        public static int firstFrame;

        public static void Clear()
        {
            lines.Clear();
            firstFrame = Time.frameCount;
        }

        static void Add(string name, object payload)
        {
            lines.Add(name + " " + (payload == null ? "-" : payload.ToString()) + " f" + (Time.frameCount - firstFrame));
        }

        void Began(object payload) { Add("begin", payload); }
        void Stepped(object payload) { Add("step", payload); }
        void Done(object payload) { Add("done", payload); }
        void Heard(object payload) { Add("heard", payload); }
    }

    public static class TweenSupport
    {
        static readonly List<GameObject> s_Made = new List<GameObject>();

        // The registry emptied of what earlier tests left, and their objects destroyed.
        public static void Fresh()
        {
            foreach (GameObject made in s_Made)
            {
                if (made != null)
                    Object.DestroyImmediate(made);
            }
            s_Made.Clear();
            Tweener.tweenTables.Clear();
            CallbackLog.Clear();
        }

        public static GameObject Make(string name)
        {
            GameObject made = new GameObject(name);
            s_Made.Add(made);
            return made;
        }

        public static GameObject Make(string name, Vector3 position)
        {
            GameObject made = Make(name);
            made.transform.position = position;
            return made;
        }

        public static Tweener Only(GameObject target)
        {
            Component[] tweens = target.GetComponents(typeof(Tweener));
            Assert.Equal(1, tweens.Length, "one tween on " + target.name);
            return (Tweener)tweens[0];
        }

        public static string Text(Vector3 v)
        {
            return "(" + v.x.ToString("R") + ", " + v.y.ToString("R") + ", " + v.z.ToString("R") + ")";
        }

        public static void Near(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            bool near = Mathf.Abs(expected.x - actual.x) <= tolerance && Mathf.Abs(expected.y - actual.y) <= tolerance &&
                        Mathf.Abs(expected.z - actual.z) <= tolerance;
            Assert.True(near, what + ": expected " + Text(expected) + ", got " + Text(actual));
        }

        public static void Exactly(Vector3 expected, Vector3 actual, string what)
        {
            Assert.True(expected.x == actual.x && expected.y == actual.y && expected.z == actual.z,
                        what + ": expected exactly " + Text(expected) + ", got " + Text(actual));
        }

        // The same angles up to whole turns.
        public static void SameAngles(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            bool near = Mathf.Abs(Mathf.DeltaAngle(expected.x, actual.x)) <= tolerance &&
                        Mathf.Abs(Mathf.DeltaAngle(expected.y, actual.y)) <= tolerance &&
                        Mathf.Abs(Mathf.DeltaAngle(expected.z, actual.z)) <= tolerance;
            Assert.True(near, what + ": expected angles " + Text(expected) + ", got " + Text(actual));
        }

        public static bool Logged(LogWatch log, string part)
        {
            foreach (string line in log.Lines)
            {
                if (line.Contains(part))
                    return true;
            }
            return false;
        }
    }
}
