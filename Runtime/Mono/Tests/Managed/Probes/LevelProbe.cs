// Level loading, the keep list, run-in-background and the frame rate, read back.
using System;

namespace CorvaEngine
{
    public static class LevelProbe
    {
        public static string State() { return Application.loadedLevel + " '" + Application.loadedLevelName + "' " + Application.isLoadingLevel; }
        public static AsyncOperation ByName(string name) { return Application.LoadLevelAsync(name); }
        public static AsyncOperation ByIndex(int index) { return Application.LoadLevelAsync(index); }
        public static AsyncOperation Additive(string name) { return Application.LoadLevelAdditiveAsync(name); }
        public static bool CanLoadByName(string name) { return Application.CanStreamedLevelBeLoadedByName(name); }
        public static void Keep(Object target, bool throughApplication)
        {
            if (throughApplication) Application.DontDestroyOnLoad(target); else Object.DontDestroyOnLoad(target);
        }
        public static int FrameRate(int set, bool assign) { if (assign) Application.targetFrameRate = set; return Application.targetFrameRate; }
        public static bool RunInBackground(bool value) { Application.runInBackground = value; return Application.runInBackground; }
    }
}
