// Application, preference and small-class calls, read back.
using System;
using System.Collections.Generic;

namespace CorvaEngine
{
    public static class ApplicationProbe
    {
        // What the forwarded log entries were; the listener logs once more for the first entry
        // that asks it to, which must not come back.
        static List<string> forwarded = new List<string>();

        static void Forwarded(string message, string trace, int type)
        {
            forwarded.Add(type + ":" + message);
            if (message == "log from the handler please")
                Debug.Log("written by the handler");
        }

        // The constant and settings answers, each as text, in a fixed order.
        public static string[] Constants()
        {
            return new string[] {
                Application.isPlaying.ToString(), Application.isEditor.ToString(), Application.isWebPlayer.ToString(),
                Application.platform.ToString(), Application.runInBackground.ToString(), Application.corvaVersion,
                Application.webSecurityEnabled.ToString(), Application.webSecurityHostUrl, Application.streamedBytes.ToString(),
                Application.GetStreamProgressForLevelByName("anything").ToString(), Application.srcValue, Application.absoluteURL,
                Application.dataPath, Application.streamingAssetsPath, Application.persistentDataPath, Application.temporaryCachePath,
                Application.systemLanguage.ToString(), Application.internetReachability.ToString(),
                SystemInfo.operatingSystem, SystemInfo.deviceName, SystemInfo.deviceModel,
                Application.GetNumericCorvaVersion("4.5.5p5").ToString(), Application.GetBuildCorvaVersion().ToString() };
        }
        public static float Progress(int index) { return Application.GetStreamProgressForLevel(index); }
        public static bool CanLoad(int index) { return Application.CanStreamedLevelBeLoaded(index); }
        public static bool CanLoadByName(string name) { return Application.CanStreamedLevelBeLoadedByName(name); }
        public static int LevelCount() { return Application.levelCount; }
        public static int Priority(int set) { if (set >= 0) Application.backgroundLoadingPriority = set; return Application.backgroundLoadingPriority; }
        public static void QuitThenCancel(bool cancel) { Application.Quit(); if (cancel) Application.CancelQuit(); }
        public static void Suicide(int mode) { Application.CommitSuicide(mode); }
        public static void External(string text) { Application.Internal_ExternalCall(text); }
        public static void Open(string url) { Application.OpenURL(url); }
        public static void Shoot(string name, int superSize) { Application.CaptureScreenshot(name, superSize); }
        // The listener registered as scripts register it, or taken off.
        public static void LogCallback(bool defined, bool threaded)
        {
            if (!defined)
                Application.RegisterLogCallback(null);
            else if (threaded)
                Application.RegisterLogCallbackThreaded(Forwarded);
            else
                Application.RegisterLogCallback(Forwarded);
        }
        public static string[] TakeForwarded() { string[] r = forwarded.ToArray(); forwarded.Clear(); return r; }
        public static AsyncOperation Request(int mode) { return Application.RequestUserAuthorization(mode); }
        public static bool Has(int mode) { return Application.HasUserAuthorization(mode); }
        public static void Reply(bool reply) { Application.ReplyToUserAuthorizationRequest(reply, false); }
        public static int RequestMode() { return Application.GetUserAuthorizationRequestMode_Internal(); }

        public static bool SetInt(string key, int value) { return PlayerPrefs.TrySetInt(key, value); }
        public static bool SetString(string key, string value) { return PlayerPrefs.TrySetSetString(key, value); }
        public static int GetInt(string key, int d) { return PlayerPrefs.GetInt(key, d); }
        public static string GetString(string key, string d) { return PlayerPrefs.GetString(key, d); }
        public static bool HasKey(string key) { return PlayerPrefs.HasKey(key); }
        public static void DeleteKey(string key) { PlayerPrefs.DeleteKey(key); }
        public static void DeleteAll() { PlayerPrefs.DeleteAll(); }
        public static void Save() { PlayerPrefs.Save(); }

        public static int Hash(string name) { return Animator.StringToHash(name); }
        public static int Layer(string name) { return LayerMask.NameToLayer(name); }
    }
}
