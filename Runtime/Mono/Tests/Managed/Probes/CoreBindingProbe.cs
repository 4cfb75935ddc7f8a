// The random generator, the frame clock and the log, read back through invocations.
using System;

namespace CorvaEngine
{
    // What the tests read back through invocations.
    public static class CoreBindingProbe
    {
        public static float Value() { return Random.value; }
        public static void Seed(int s) { Random.seed = s; }
        public static int RangeInt(int a, int b) { return Random.Range(a, b); }
        public static float RangeFloat(float a, float b) { return Random.Range(a, b); }
        public static float CircleX() { return Random.insideUnitCircle.x; }
        public static float[] Times() { return new float[] { Time.time, Time.deltaTime, Time.fixedDeltaTime, Time.smoothDeltaTime, Time.timeScale, Time.frameCount, Time.realtimeSinceStartup }; }
        public static void Log(int level, string text) { Debug.Internal_Log(level, text, null); }
        public static void Write(string text) { CorvaLogWriter.WriteStringToCorvaLog(text); }
        public static string Toggle(Behaviour b, bool value)
        {
            try { bool before = b.enabled; b.enabled = value; return before + ">" + b.enabled; }
            catch (NullReferenceException) { return "NullReferenceException"; }
        }
        public static void DrawLine() { Debug.DrawLine(new Vector3(), new Vector3(), new Color()); }
    }
}
