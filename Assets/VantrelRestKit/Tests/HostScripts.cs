// Managers of the host tests: each records the native messages it receives, decoded.
using System.Collections.Generic;
using Vantrel;

namespace VantrelTests
{
    public class KitTestManager : EventManagerBase
    {
        public static readonly List<string> s_Received = new List<string>();

        void OnNativeEvent(string json)
        {
            IDictionary<string, object> payload = Json.DecodeAsDictionary(json);
            s_Received.Add(payload == null ? "not an object" : Shapes.Of(payload));
        }
    }

    public class SecondTestManager : EventManagerBase
    {
    }

    // A manager that destroys its own object as it wakes: the rest of Initialize cannot be done.
    public class SelfDestroyingTestManager : EventManagerBase
    {
        protected override void Awake()
        {
            DestroyImmediate(gameObject);
        }
    }
}
