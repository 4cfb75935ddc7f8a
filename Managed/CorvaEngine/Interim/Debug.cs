// Interim: the log and debug lines.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Debug
    {
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DrawLine(ref Vector3 start, ref Vector3 end, ref Color color, float duration, bool depthTest);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_Log(int level, string message, Object context);
        public static void Log(object message) { Internal_Log(0, message != null ? message.ToString() : "Null", null); }
        public static void DrawLine(Vector3 start, Vector3 end, Color color) { INTERNAL_CALL_DrawLine(ref start, ref end, ref color, 0f, true); }
    }
}
