// A web request: the engine downloads the URL in the background while scripts poll isDone or yield
// the request, then read the bytes, the text in the response's character set, a texture, an audio
// clip or the headers. The one field is the native request's handle, which the native side clears
// when the request is destroyed: Dispose cancels a running download, the finaliser only releases
// (on the main thread, through the native side's release queue).
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace CorvaEngine
{
    public sealed class WWW : IDisposable
    {
        internal IntPtr m_Ptr;

        // The first header line that is a status line is kept whole under this key.
        const string kStatusLinePrefix = "HTTP/";
        const string kStatusKey = "STATUS";
        const string kNullHeaderText = "The response header text is null.";
        const string kHeadersNotDone = "WWW is not finished downloading yet: its response headers are not known";
        const string kTextNotDone = "WWW is not finished downloading yet: its text is not known";
        const string kUnknownEncodingPrefix = "Unknown character set \"";
        const string kUnknownEncodingSuffix = "\" in the response's content type: the text is decoded as UTF-8";
        const string kContentTypeKey = "CONTENT-TYPE";
        const string kCharsetParameter = "charset";
        static readonly char[] kQuotes = { '"', '\'' };

        public WWW(string url) { InitWWW(url, null, null); }

        // Post data (null: none) and request headers as alternating names and values; the analytics
        // client and the engine's own requests send these.
        public WWW(string url, byte[] postData, string[] headers) { InitWWW(url, postData, headers); }

        // A download of outside data that stops at maximumBytes: a response announcing more, or
        // sending more, ends with an error naming the limit, and no more than the limit is kept.
        public WWW(string url, int maximumBytes)
        {
            InitWWW(url, null, null);
            SetMaximumSize(maximumBytes);
        }

        ~WWW() { DestroyWWW(false); }

        public void Dispose() { DestroyWWW(true); }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitWWW(string url, byte[] postData, string[] iHeaders);
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern void DestroyWWW(bool cancel);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void SetMaximumSize(int maximumBytes);

        public extern bool isDone { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        // The error text, or null when there is none.
        public extern string error { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string url { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        // A new array of what has arrived so far.
        public extern byte[] bytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        internal extern string responseHeadersString { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        // A new dictionary on each read, from upper-cased header name to value.
        public Dictionary<string, string> responseHeaders
        {
            get
            {
                if (!isDone)
                    throw new CorvaException(kHeadersNotDone);
                return ParseResponseHeaders(responseHeadersString);
            }
        }

        public string text
        {
            get
            {
                if (!isDone)
                    throw new CorvaException(kTextNotDone);
                Encoding encoding = GetTextEncoding();
                byte[] data = bytes;
                // A cached download gives no bytes (the native side says why).
                if (data == null)
                    return "";
                return encoding.GetString(data, 0, data.Length);
            }
        }

        // A new texture of the received picture on each read, left readable; the placeholder picture
        // before the request is done or when the bytes are no picture.
        public Texture2D texture { get { return GetTexture(false); } }
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern Texture2D GetTexture(bool markNonReadable);

        public AudioClip audioClip { get { return GetAudioClip(true); } }
        public AudioClip GetAudioClip(bool threeD) { return GetAudioClip(threeD, false); }
        // A new clip of the download, or null without an audio module.
        public AudioClip GetAudioClip(bool threeD, bool stream) { return GetAudioClip(threeD, stream, 0); }
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern AudioClip GetAudioClip(bool threeD, bool stream, int audioType);

        public static string EscapeUrlText(string s) { return EscapeUrlText(s, Encoding.UTF8); }

        public static string EscapeUrlText(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s == "")
                return "";
            if (e == null)
                return null;
            return UrlTranscoder.UrlEncode(s, e);
        }

        internal static Encoding asciiEncoding { get { return Encoding.ASCII; } }

        internal static Dictionary<string, string> ParseResponseHeaders(string text)
        {
            if (text == null)
                throw new ArgumentException(kNullHeaderText);
            Dictionary<string, string> headers = new Dictionary<string, string>();
            using (StringReader reader = new StringReader(text))
            {
                bool first = true;
                for (string line = reader.ReadLine(); line != null; line = reader.ReadLine())
                {
                    if (first)
                    {
                        first = false;
                        if (line.StartsWith(kStatusLinePrefix, StringComparison.Ordinal))
                        {
                            headers[kStatusKey] = line;
                            continue;
                        }
                    }
                    int separator = line.IndexOf(": ", StringComparison.Ordinal);
                    if (separator == -1)
                        continue;
                    // Invariant: under a Turkish culture "id" would become "İD".
                    string name = line.Substring(0, separator).ToUpper(CultureInfo.InvariantCulture);
                    headers[name] = line.Substring(separator + 2);
                }
            }
            return headers;
        }

        internal Encoding GetTextEncoding()
        {
            Dictionary<string, string> headers = responseHeaders;
            string contentType;
            if (headers.TryGetValue(kContentTypeKey, out contentType))
            {
                int parameter = contentType.IndexOf(kCharsetParameter, StringComparison.OrdinalIgnoreCase);
                if (parameter != -1)
                {
                    int equals = contentType.IndexOf('=', parameter);
                    if (equals != -1)
                    {
                        string name = contentType.Substring(equals + 1).Trim().Trim(kQuotes).Trim();
                        int end = name.IndexOf(';');
                        if (end != -1)
                            name = name.Substring(0, end);
                        try
                        {
                            return Encoding.GetEncoding(name);
                        }
                        catch (Exception)
                        {
                            // An unknown name, or a known one whose encoding is not installed.
                            Debug.Log(kUnknownEncodingPrefix + name + kUnknownEncodingSuffix);
                        }
                    }
                }
            }
            return Encoding.UTF8;
        }
    }
}
