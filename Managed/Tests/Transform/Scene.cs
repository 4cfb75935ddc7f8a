// Hierarchies the transform tests build in the running scene, and the comparisons they check them
// with: values within a tolerance, each failure naming the case, collected so that one run of a
// table reports every case that differs.
using System;
using System.Collections.Generic;
using System.Globalization;
using CorvaEngine;

namespace CorvaTests.TransformTests
{
    static class Scene
    {
        // A new game object's transform under the parent (null for a root) with the local pose.
        public static Transform Make(string name, Transform parent, Vector3 localPosition, Quaternion localRotation, Vector3 localScale)
        {
            Transform t = new GameObject(name).transform;
            t.parent = parent;
            t.localPosition = localPosition;
            t.localRotation = localRotation;
            t.localScale = localScale;
            return t;
        }

        public static Transform Make(string name, Transform parent)
        {
            return Make(name, parent, Vector3.zero, Quaternion.identity, Vector3.one);
        }

        // The root's game object and with it the whole hierarchy, at once.
        public static void Remove(Transform root)
        {
            CorvaEngine.Object.DestroyImmediate(root.gameObject);
        }

        // A transform whose game object is gone: the wrapper stays, its native object does not.
        public static Transform Destroyed()
        {
            Transform t = Make("destroyed", null);
            Remove(t);
            return t;
        }

        static string Text(params float[] components)
        {
            string[] texts = new string[components.Length];
            for (int i = 0; i < components.Length; ++i)
                texts[i] = components[i].ToString("R", CultureInfo.InvariantCulture);
            return "(" + string.Join(", ", texts) + ")";
        }

        static bool Near(double expected, double actual, double tolerance) { return Math.Abs(expected - actual) <= tolerance; }

        public static string Check(string what, double expected, double actual, double tolerance)
        {
            return Near(expected, actual, tolerance) ? null
                : what + ": expected " + expected.ToString("R", CultureInfo.InvariantCulture) + " within " + tolerance + ", got "
                    + actual.ToString("R", CultureInfo.InvariantCulture);
        }

        public static string Check(string what, Vector3 expected, Vector3 actual, double tolerance)
        {
            return Near(expected.x, actual.x, tolerance) && Near(expected.y, actual.y, tolerance) && Near(expected.z, actual.z, tolerance) ? null
                : what + ": expected " + Text(expected.x, expected.y, expected.z) + " within " + tolerance + ", got "
                    + Text(actual.x, actual.y, actual.z);
        }

        // q and -q are the same orientation: either sign matches.
        public static string CheckTurn(string what, Quaternion expected, Quaternion actual, double tolerance)
        {
            bool same = Near(expected.x, actual.x, tolerance) && Near(expected.y, actual.y, tolerance)
                        && Near(expected.z, actual.z, tolerance) && Near(expected.w, actual.w, tolerance);
            bool opposite = Near(-expected.x, actual.x, tolerance) && Near(-expected.y, actual.y, tolerance)
                            && Near(-expected.z, actual.z, tolerance) && Near(-expected.w, actual.w, tolerance);
            return same || opposite ? null
                : what + ": expected " + Text(expected.x, expected.y, expected.z, expected.w) + " (either sign) within " + tolerance
                    + ", got " + Text(actual.x, actual.y, actual.z, actual.w);
        }

        public static string Check(string what, Matrix4x4 expected, Matrix4x4 actual, double tolerance)
        {
            for (int i = 0; i < 16; ++i)
            {
                if (!Near(expected[i], actual[i], tolerance))
                    return what + ": element " + i + " expected " + expected[i].ToString("R", CultureInfo.InvariantCulture) + " within "
                           + tolerance + ", got " + actual[i].ToString("R", CultureInfo.InvariantCulture);
            }
            return null;
        }

        public static void All(IEnumerable<string> failures)
        {
            string report = "";
            int count = 0, cases = 0;
            foreach (string failure in failures)
            {
                ++cases;
                if (failure == null)
                    continue;
                report += "\n  " + failure;
                ++count;
            }
            if (count > 0)
                Assert.Fail(count + " of " + cases + " checks differ:" + report);
        }

        public static void All(params string[] failures) { All((IEnumerable<string>)failures); }
    }
}
