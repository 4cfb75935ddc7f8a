// Records the impulses "OnJointBreak" brings to its game object, for the native joint tests.
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests
{
    public sealed class JointBreakRecorder : MonoBehaviour
    {
        public static List<float> breaks = new List<float>();

        void OnJointBreak(float breakForce)
        {
            breaks.Add(breakForce);
        }

        public static int Count()
        {
            return breaks.Count;
        }

        public static float Last()
        {
            return breaks.Count > 0 ? breaks[breaks.Count - 1] : -1;
        }

        public static void Clear()
        {
            breaks.Clear();
        }
    }
}
