// Application, PlayerPrefs and small-class internal calls under their registered names, and what
// the tests read back.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public partial class AsyncOperation
    {
        internal IntPtr m_Ptr;
        public IntPtr Record() { return m_Ptr; }
    }

    public sealed partial class Application
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Quit();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void CancelQuit();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void CommitSuicide(int mode);
        public static extern int levelCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float GetStreamProgressForLevelByName(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float GetStreamProgressForLevel(int index);
        public static extern int streamedBytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool CanStreamedLevelBeLoadedByName(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool CanStreamedLevelBeLoaded(int index);
        public static extern bool isPlaying { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int backgroundLoadingPriority { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern bool isEditor { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool isWebPlayer { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int platform { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool runInBackground { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern string dataPath { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string streamingAssetsPath { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string persistentDataPath { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string temporaryCachePath { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string srcValue { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string absoluteURL { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Internal_ExternalCall(string script);
        public static extern string corvaVersion { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetBuildCorvaVersion();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetNumericCorvaVersion(string version);
        public static extern bool webSecurityEnabled { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string webSecurityHostUrl { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void OpenURL(string url);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void CaptureScreenshot(string filename, int superSize);
        public static extern int systemLanguage { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int internetReachability { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetLogCallbackDefined(bool defined, bool threaded);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern AsyncOperation RequestUserAuthorization(int mode);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool HasUserAuthorization(int mode);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ReplyToUserAuthorizationRequest(bool reply, bool remember);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetUserAuthorizationRequestMode_Internal();

        // What the forwarded log entries were; the handler logs once more for the first entry
        // that asks it to, which must not come back.
        public static List<string> forwarded = new List<string>();
        static void ForwardedLog(string message, string trace, int type)
        {
            forwarded.Add(type + ":" + message);
            if (message == "log from the handler please")
                Debug.Log("written by the handler");
        }
    }

    public sealed class PlayerPrefs
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool TrySetInt(string key, int value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool TrySetSetString(string key, string value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetInt(string key, int defaultValue);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string GetString(string key, string defaultValue);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool HasKey(string key);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DeleteKey(string key);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DeleteAll();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Save();
    }

    public sealed class Animator
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int StringToHash(string name);
    }

    public partial struct LayerMask
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int NameToLayer(string layerName);
    }

    public sealed class SystemInfo
    {
        public static extern string operatingSystem { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string deviceName { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string deviceModel { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }

    public static class ApplicationProbe
    {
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
        public static void LogCallback(bool defined, bool threaded) { Application.SetLogCallbackDefined(defined, threaded); }
        public static string[] TakeForwarded() { string[] r = Application.forwarded.ToArray(); Application.forwarded.Clear(); return r; }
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
