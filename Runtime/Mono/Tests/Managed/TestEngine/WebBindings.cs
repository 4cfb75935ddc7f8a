// WWW, AsyncOperation, TextAsset and exception-handler internal calls under their registered
// names, and what the tests read back.
using System;
using System.Runtime.CompilerServices;
using System.Threading;

namespace CorvaEngine
{
    public sealed partial class WWW : IDisposable
    {
        internal IntPtr m_Ptr;

        public WWW(string url, byte[] postData, string[] headers) { InitWWW(url, postData, headers); }
        ~WWW() { DestroyWWW(false); }
        public void Dispose() { DestroyWWW(true); }
        public IntPtr Record() { return m_Ptr; }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitWWW(string url, byte[] postData, string[] iHeaders);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void DestroyWWW(bool cancel);
        public extern bool isDone { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string url { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string error { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string responseHeadersString { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern byte[] bytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Object GetAudioClip(bool threeD, bool stream, int audioType);
    }

    public partial class AsyncOperation
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void InternalDestroy();
    }

    public partial class TextAsset : Object
    {
        public extern string text { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern byte[] bytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }

    public static partial class UnhandledExceptionHandler
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void NativeUnhandledExceptionHandler();
    }

    public static class WebProbe
    {
        public static WWW Make(string url, byte[] post, string[] headers) { return new WWW(url, post, headers); }

        public static string Query(WWW w, string what)
        {
            try
            {
                switch (what)
                {
                    case "isDone": return w.isDone.ToString();
                    case "url": return w.url;
                    case "error": return w.error == null ? "<null>" : w.error;
                    case "headers": return w.responseHeadersString;
                    case "bytes": { byte[] b = w.bytes; return b == null ? "<null>" : b.Length + ":" + BitConverter.ToString(b); }
                    case "audio": return (object)w.GetAudioClip(false, false, 0) == null ? "<null>" : "clip";
                    case "destroy": w.DestroyWWW(true); return "done";
                    case "destroyNoCancel": w.DestroyWWW(false); return "done";
                }
                return "unknown";
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        public static string Destroy(AsyncOperation o)
        {
            try { o.InternalDestroy(); return "done"; }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        // The release asked from another attached thread, as the finaliser thread would.
        public static void DestroyOnAnotherThread(AsyncOperation o)
        {
            Thread t = new Thread(() => o.InternalDestroy());
            t.Start();
            t.Join();
        }

        public static string Text(TextAsset t)
        {
            try { byte[] b = t.bytes; return t.text + "|" + b.Length + ":" + BitConverter.ToString(b); }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        public static void Unhandled() { UnhandledExceptionHandler.NativeUnhandledExceptionHandler(); }
        public static void UnhandledOnAnotherThread()
        {
            Thread t = new Thread(() => UnhandledExceptionHandler.NativeUnhandledExceptionHandler());
            t.Start();
            t.Join();
        }
    }
}

namespace CorvaEngine
{
    public sealed partial class Resources
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Object Load(string path, Type systemTypeInstance);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern AsyncOperation UnloadUnusedAssets();
    }

    public partial struct AnimationInfo
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Object ClipInstanceToScriptingObject(int instanceID);
    }

    public static class ResourcesProbe
    {
        static Type TypeNamed(string name)
        {
            switch (name)
            {
                case "TextAsset": return typeof(TextAsset);
                case "GameObject": return typeof(GameObject);
                case "Transform": return typeof(Transform);
                case "Component": return typeof(Component);
                case "Object": return typeof(Object);
            }
            return null;
        }

        public static string Load(string path, string type)
        {
            try
            {
                Object o = Resources.Load(path, TypeNamed(type));
                return (object)o == null ? "null" : o.GetType().Name + " " + o.GetInstanceID();
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        public static AsyncOperation Unload() { return Resources.UnloadUnusedAssets(); }

        public static int Clip(int id)
        {
            Object o = AnimationInfo.ClipInstanceToScriptingObject(id);
            return (object)o == null ? 0 : o.GetInstanceID();
        }
    }
}
