// What the GUI pass's managed entries kept of their last call (the skin mode and the owner), as
// read after the engine's DoGUI.
namespace CorvaEngine
{
    public static class GUIUtilityProbe
    {
        public static string Take()
        {
            string s = "skinMode=" + GUIUtility.s_SkinMode + ",owner=" + GUIUtility.s_OriginalID + ";";
            GUIUtility.s_SkinMode = 0;
            GUIUtility.s_OriginalID = 0;
            return s;
        }
    }
}
