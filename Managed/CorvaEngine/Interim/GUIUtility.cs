// Interim: the GUI pass's entry points, which the host calls around every OnGUI. What they were
// told is recorded, and whether an exception counts as the GUI's own way out is a setting.
using System;
using System.Globalization;

namespace CorvaEngine
{
    public sealed class GUIUtility
    {
        internal static string calls = "";
        internal static bool exitException;

        static void BeginGUI(int skinMode, int instanceID, int layoutType) { calls += string.Format(CultureInfo.InvariantCulture, "Begin({0},{1},{2});", skinMode, instanceID, layoutType); }
        static void EndGUI(int layoutType) { calls += string.Format(CultureInfo.InvariantCulture, "End({0});", layoutType); }
        static bool EndGUIFromException(Exception exception) { calls += "EndFromException(" + exception.Message + ");"; return exitException; }
    }
}
