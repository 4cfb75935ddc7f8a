// The frame clock, the scripts' random generator and the log, under their registered names.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Time
    {
        public static extern float time { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern float deltaTime { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern float fixedDeltaTime { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern float smoothDeltaTime { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern float timeScale { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int frameCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern float realtimeSinceStartup { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }

    public sealed class Random
    {
        public static extern int seed { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern float value { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float Range(float min, float max);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int RandomRangeInt(int min, int max);
        public static int Range(int min, int max) { return RandomRangeInt(min, max); }
        [MethodImpl(MethodImplOptions.InternalCall)] private static extern void GetRandomUnitCircle(out Vector2 output);
        public static Vector2 insideUnitCircle { get { Vector2 r; GetRandomUnitCircle(out r); return r; } }
    }

    public sealed class Debug
    {
        [MethodImpl(MethodImplOptions.InternalCall)] private static extern void INTERNAL_CALL_DrawLine(ref Vector3 start, ref Vector3 end, ref Color color, float duration, bool depthTest);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_Log(int level, string message, Object context);
        public static void Log(object message) { Internal_Log(0, message != null ? message.ToString() : "Null", null); }
        public static void LogAt(int level, string message, Object context) { Internal_Log(level, message, context); }
        public static void DrawLine(Vector3 start, Vector3 end, Color color) { INTERNAL_CALL_DrawLine(ref start, ref end, ref color, 0f, true); }
    }

    public sealed class CorvaLogWriter
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void WriteStringToCorvaLog(string s);
    }

    // What the tests read back through invocations.
    public static class CoreBindingProbe
    {
        public static float Value() { return Random.value; }
        public static void Seed(int s) { Random.seed = s; }
        public static int RangeInt(int a, int b) { return Random.Range(a, b); }
        public static float RangeFloat(float a, float b) { return Random.Range(a, b); }
        public static float CircleX() { return Random.insideUnitCircle.x; }
        public static float[] Times() { return new float[] { Time.time, Time.deltaTime, Time.fixedDeltaTime, Time.smoothDeltaTime, Time.timeScale, Time.frameCount, Time.realtimeSinceStartup }; }
        public static void Log(int level, string text) { Debug.LogAt(level, text, null); }
        public static void Write(string text) { CorvaLogWriter.WriteStringToCorvaLog(text); }
        public static string Toggle(Behaviour b, bool value)
        {
            try { bool before = b.enabled; b.enabled = value; return before + ">" + b.enabled; }
            catch (NullReferenceException) { return "NullReferenceException"; }
        }
        public static void DrawLine() { Debug.DrawLine(new Vector3(), new Vector3(), new Color()); }
    }
}
