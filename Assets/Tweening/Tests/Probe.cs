using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace TweenTests
{
    public class ProbeLog : MonoBehaviour
    {
        public static List<string> lines = new List<string>();
        void Began(object p) { lines.Add("Began " + p + " f" + Time.frameCount + " t" + Time.time); }
        void Done(object p) { lines.Add("Done " + p + " f" + Time.frameCount); }
        void Update() { lines.Add("Update f" + Time.frameCount); }
    }

    public static class ProbeTests
    {
        [CorvaTest]
        public static IEnumerator Probe()
        {
            Tweener.tweenTables.Clear();
            GameObject go = new GameObject("probe");
            go.AddComponent<ProbeLog>();
            ProbeLog.lines.Add("launch f" + Time.frameCount + " t" + Time.time + " dt" + Time.deltaTime);
            Tweener.TravelTo(go, Tweener.BuildArgTable("place", new Vector3(1, 0, 0), "seconds", 0.09f, "onbegin", "Began", "ondone", "Done", "onbeginpayload", 7, "curve", "linear"));
            for (int i = 0; i < 10; ++i)
            {
                ProbeLog.lines.Add("after f" + Time.frameCount + " x=" + go.transform.position.x.ToString("R"));
                yield return null;
            }
            Tweener.TravelTo(go, Tweener.BuildArgTable("place", new Vector3(0, 0, 0), "seconds", 0.05f, "wait", 0.5f, "onbegin", "Began", "ondone", "Done"));
            ProbeLog.lines.Add("launch2 f" + Time.frameCount + " t" + Time.time);
            for (int i = 0; i < 40; ++i) yield return null;
            // disabled component message
            go.AddComponent(typeof(Tweener));
            ProbeLog.lines.Add("count " + Tweener.Count(go) + " tables " + Tweener.tweenTables.Count);
            foreach (string l in ProbeLog.lines) Native.Report(l);
            Object.Destroy(go);
        }
    }
}
