// What the GUI pass was told, and whether an exception counts as the GUI's own way out.
namespace CorvaEngine
{
    public static class GUIUtilityProbe
    {
        public static string Take() { string s = GUIUtility.calls; GUIUtility.calls = ""; return s; }
        public static void SetExitException(bool exit) { GUIUtility.exitException = exit; }
    }
}
