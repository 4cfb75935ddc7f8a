// Web request, operation, text-asset and exception-handler calls, read back.
using System;
using System.Threading;

namespace CorvaEngine
{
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

        // Requests nothing refers to once this returns, made in a frame of their own.
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
        public static void MakeAndDrop(string url, int count)
        {
            for (int i = 0; i < count; ++i)
                new WWW(url, null, null);
        }

        // A full collection and its finalisers, run on the collector's finaliser thread.
        public static void CollectAndFinalise()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();
            GC.WaitForPendingFinalizers();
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
