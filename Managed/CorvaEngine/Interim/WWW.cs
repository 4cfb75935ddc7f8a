// Interim: a web request: made by its constructor, released by Dispose or its finaliser.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class WWW : IDisposable
    {
        internal IntPtr m_Ptr;

        public WWW(string url, byte[] postData, string[] headers) { InitWWW(url, postData, headers); }
        ~WWW() { DestroyWWW(false); }
        public void Dispose() { DestroyWWW(true); }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitWWW(string url, byte[] postData, string[] iHeaders);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void DestroyWWW(bool cancel);
        public extern bool isDone { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string url { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string error { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string responseHeadersString { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern byte[] bytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Object GetAudioClip(bool threeD, bool stream, int audioType);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Texture2D GetTexture(bool markNonReadable);
        // A new texture of the received picture on each read; the placeholder picture before the
        // request is done or when the bytes are no picture.
        public Texture2D texture { get { return GetTexture(false); } }
        public string text
        {
            get
            {
                byte[] data = bytes;
                return data == null ? "" : System.Text.Encoding.UTF8.GetString(data);
            }
        }
    }
}
