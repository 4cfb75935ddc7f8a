// The script log and debug lines.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public static class Debug
    {
        // What a null message prints, whichever level it is logged at.
        const string kNullMessage = "Null";

        // Level 0 log, 1 warning, 2 error.
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_Log(int level, string message, Object context);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DrawLine(ref Vector3 start, ref Vector3 end, ref Color color, float duration, bool depthTest);

        static string Text(object message) { return message != null ? message.ToString() : kNullMessage; }

        public static void Log(object message) { Internal_Log(0, Text(message), null); }
        public static void LogError(object message) { Internal_Log(2, Text(message), null); }
        public static void LogWarning(object message) { Internal_Log(1, Text(message), null); }
        public static void LogWarning(object message, Object context) { Internal_Log(1, Text(message), context); }

        public static void DrawLine(Vector3 start, Vector3 end, Color color) { INTERNAL_CALL_DrawLine(ref start, ref end, ref color, 0f, true); }
        public static void DrawLine(Vector3 start, Vector3 end) { DrawLine(start, end, Color.white); }
    }
}
