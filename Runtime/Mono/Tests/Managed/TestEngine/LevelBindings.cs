// Level loading, the keep list, run-in-background and the frame rate under their registered
// names, and what the tests read back.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed partial class Application
    {
        public static extern int loadedLevel { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string loadedLevelName { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool isLoadingLevel { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern AsyncOperation LoadLevelAsync(string monoLevelName, int index, bool additive, bool mustCompleteNextFrame);
        public static AsyncOperation LoadLevelAsync(string name) { return LoadLevelAsync(name, -1, false, false); }
        public static AsyncOperation LoadLevelAsync(int index) { return LoadLevelAsync(null, index, false, false); }
        public static AsyncOperation LoadLevelAdditiveAsync(string name) { return LoadLevelAsync(name, -1, true, false); }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DontDestroyOnLoad(Object target);
        public static extern int targetFrameRate { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }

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
