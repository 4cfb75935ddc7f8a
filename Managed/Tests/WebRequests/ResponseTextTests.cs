// A response's headers and its text: the content type's character set chooses the decoding, an
// unknown or uninstalled one is logged on every read and replaced by UTF-8, header names are
// upper-cased whatever the culture, and the text is there only once the request is done. The
// server answers "/respond" with the header lines and the body the query asks for.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.Reflection;
using System.Text;
using System.Threading;
using CorvaEngine;

namespace CorvaTests.WebRequests
{
    public static class ResponseTextTests
    {
        const double kTransferSeconds = 20.0;
        const string kUnknownPrefix = "Unknown character set \"";

        static string Server()
        {
            string url = Native.StartTestHttpServer();
            Assert.True(!string.IsNullOrEmpty(url), "the test server started");
            return url;
        }

        static string Respond(string server, string[] headers, string bodyHex)
        {
            StringBuilder url = new StringBuilder(server + "/respond?body=" + bodyHex);
            foreach (string header in headers)
                url.Append("&h=").Append(WWW.EscapeUrlText(header));
            return url.ToString();
        }

        static int LogsStartingWith(string prefix)
        {
            int count = 0;
            for (int i = 0; i < Native.CapturedLogCount(); ++i)
                if (Native.CapturedLogMessage(i).StartsWith(prefix, StringComparison.Ordinal))
                    ++count;
            return count;
        }

        struct TextCase
        {
            public string what;
            public string[] headers;
            public string bodyHex;
            public string text;
            // The character set logged as unknown on each read; null when none is.
            public string unknown;
        }

        static readonly TextCase[] kTextCases = {
            new TextCase { what = "ISO-8859-1 in quotes", bodyHex = "636166e9", text = "caf\u00e9",
                           headers = new[] { "Content-Type: text/html; charset=\"ISO-8859-1\"", "X-A: 1" } },
            new TextCase { what = "capitals, blanks round the equals sign and a trailing semicolon", bodyHex = "e974e9",
                           text = "\u00e9t\u00e9", headers = new[] { "Content-Type: text/plain; CHARSET = ISO-8859-1;" } },
            new TextCase { what = "single quotes", bodyHex = "e9", text = "\u00e9",
                           headers = new[] { "Content-Type: text/plain; charset='latin1'" } },
            new TextCase { what = "a later parameter", bodyHex = "e9", text = "\u00e9",
                           headers = new[] { "Content-Type: text/plain; charset=latin1; format=flowed" } },
            // Quotation marks go only at the ends of what follows the equals sign.
            new TextCase { what = "quotes and a later parameter", bodyHex = "c3a9", text = "\u00e9", unknown = "latin1'",
                           headers = new[] { "Content-Type: text/plain; charset='latin1'; format=flowed" } },
            new TextCase { what = "an unknown name", bodyHex = "c3a9", text = "\u00e9", unknown = "x-corva-none",
                           headers = new[] { "Content-Type: text/plain; charset=x-corva-none" } },
            // Known names whose encoding assembly the runtime does not have.
            new TextCase { what = "shift_jis", bodyHex = "c3a9", text = "\u00e9", unknown = "shift_jis",
                           headers = new[] { "Content-Type: text/plain; charset=shift_jis" } },
            new TextCase { what = "koi8-r", bodyHex = "c3a9", text = "\u00e9", unknown = "koi8-r",
                           headers = new[] { "Content-Type: text/plain; charset=koi8-r" } },
            new TextCase { what = "quotes only", bodyHex = "c3a9", text = "\u00e9", unknown = "",
                           headers = new[] { "Content-Type: text/plain; charset=\"\"" } },
            new TextCase { what = "a body invalid in its character set", bodyHex = "61ff62c3", text = "a\ufffdb\ufffd",
                           headers = new[] { "Content-Type: text/plain; charset=utf-8" } },
            new TextCase { what = "no character set", bodyHex = "c3a9", text = "\u00e9",
                           headers = new[] { "Content-Type: text/plain" } },
            new TextCase { what = "no content type", bodyHex = "c3a9", text = "\u00e9", headers = new string[0] },
            new TextCase { what = "no body", bodyHex = "", text = "", headers = new[] { "Content-Type: text/plain; charset=utf-8" } },
        };

        [CorvaTest]
        public static IEnumerator TheContentTypesCharacterSetDecodesTheText()
        {
            string server = Server();
            foreach (TextCase c in kTextCases)
            {
                WWW request = new WWW(Respond(server, c.headers, c.bodyHex));
                for (Stopwatch clock = Stopwatch.StartNew(); !request.isDone;)
                {
                    Assert.True(clock.Elapsed.TotalSeconds < kTransferSeconds, c.what + ": the request ends in time");
                    yield return null;
                }
                Assert.Equal(null, request.error, c.what + ": no error");
                Native.ClearCapturedLog();
                Assert.Equal(c.text, request.text, c.what + ": the text");
                Assert.Equal(c.text, request.text, c.what + ": the text read again");
                string logged = kUnknownPrefix + c.unknown + "\"";
                Assert.Equal(c.unknown == null ? 0 : 2, LogsStartingWith(kUnknownPrefix), c.what + ": logged per read");
                Assert.Equal(c.unknown == null ? 0 : 2, LogsStartingWith(logged), c.what + ": naming " + logged);
                Dictionary<string, string> headers = request.responseHeaders;
                Assert.True(headers != request.responseHeaders, c.what + ": a new dictionary on each read");
                foreach (string line in c.headers)
                {
                    int separator = line.IndexOf(": ", StringComparison.Ordinal);
                    string name = line.Substring(0, separator).ToUpperInvariant();
                    Assert.True(headers.ContainsKey(name), c.what + ": the key " + name);
                    Assert.Equal(line.Substring(separator + 2), headers[name], c.what + ": the value of " + name);
                }
                Assert.Equal(c.bodyHex.Length / 2 + "", headers["CONTENT-LENGTH"], c.what + ": the length");
                request.Dispose();
            }
        }

        [CorvaTest]
        public static IEnumerator HeaderNamesAreUpperCasedTheSameUnderATurkishCulture()
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            CultureInfo turkish = new CultureInfo("tr-TR");
            Assert.Equal("X-REQUEST-\u0130D", "x-request-id".ToUpper(turkish), "the culture would make a dotted I");
            WWW request = new WWW(Respond(Server(), new[] { "x-request-id: 7", "X-Trace-Id: 8" }, ""));
            for (Stopwatch clock = Stopwatch.StartNew(); !request.isDone;)
            {
                Assert.True(clock.Elapsed.TotalSeconds < kTransferSeconds, "the request ends in time");
                yield return null;
            }
            Thread.CurrentThread.CurrentCulture = turkish;
            Thread.CurrentThread.CurrentUICulture = turkish;
            try
            {
                Dictionary<string, string> headers = request.responseHeaders;
                Assert.True(headers.ContainsKey("X-REQUEST-ID"), "found as X-REQUEST-ID");
                Assert.Equal("7", headers["X-REQUEST-ID"], "its value");
                Assert.Equal("8", headers["X-TRACE-ID"], "a name with a capital I");
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
                Thread.CurrentThread.CurrentUICulture = before;
            }
            request.Dispose();
        }

        [CorvaTest]
        public static IEnumerator TextWaitsForTheEndAndADisposedRequestSaysSo()
        {
            string server = Server();
            WWW request = new WWW(server + "/hello");
            // Nothing has been pumped yet: the request is still running.
            Assert.False(request.isDone, "running");
            CorvaException text = Assert.Throws<CorvaException>(() => { string t = request.text; }, "text while running");
            CorvaException headers = Assert.Throws<CorvaException>(() => { var h = request.responseHeaders; },
                                                                    "headers while running");
            Assert.True(text.Message != headers.Message, "the two messages differ: " + text.Message);
            Assert.Equal("", Convert.ToBase64String(request.bytes), "no bytes yet, and no exception");
            for (Stopwatch clock = Stopwatch.StartNew(); !request.isDone;)
            {
                Assert.True(clock.Elapsed.TotalSeconds < kTransferSeconds, "the request ends in time");
                yield return null;
            }
            Assert.Equal("hello", request.text, "the text once done");
            request.Dispose();
            NullReferenceException disposed = Assert.Throws<NullReferenceException>(() => { string t = request.text; },
                                                                                      "text after Dispose");
            Assert.Equal("WWW class has already been disposed.", disposed.Message, "its message");
            Assert.Throws<NullReferenceException>(() => { var h = request.responseHeaders; }, "headers after Dispose");
            request.Dispose();

            WWW missing = new WWW(server + "/missing");
            for (Stopwatch clock = Stopwatch.StartNew(); !missing.isDone;)
            {
                Assert.True(clock.Elapsed.TotalSeconds < kTransferSeconds, "the request ends in time");
                yield return null;
            }
            Assert.Equal("404: Not Found", missing.error, "the HTTP layer's status text");
            missing.Dispose();
        }

        static Dictionary<string, string> Parse(string text)
        {
            MethodInfo parse = typeof(WWW).GetMethod("ParseResponseHeaders", BindingFlags.NonPublic | BindingFlags.Static);
            Assert.True(parse != null, "the parser is there");
            try
            {
                return (Dictionary<string, string>)parse.Invoke(null, new object[] { text });
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static string Show(Dictionary<string, string> headers)
        {
            List<string> keys = new List<string>(headers.Keys);
            keys.Sort(StringComparer.Ordinal);
            StringBuilder shown = new StringBuilder();
            foreach (string key in keys)
                shown.Append('[').Append(key).Append('=').Append(headers[key]).Append(']');
            return shown.ToString();
        }

        // Texts the HTTP layer never hands over (it trims values and drops status lines), read by
        // the parser itself.
        [CorvaTest]
        public static void TheParserReadsAnyHeaderText()
        {
            string[,] cases = {
                { "HTTP/1.1 200 OK\nX-A: 1\n", "[STATUS=HTTP/1.1 200 OK][X-A=1]" },
                { "X-A: 1\nHTTP/1.1 200 OK\n", "[X-A=1]" },
                { "X-B:value\nX-C: v  \n", "[X-C=v  ]" },
                { "X-A: 1\rX-B: 2", "[X-A=1][X-B=2]" },
                { "X-A: 1\r\nx-a: 2\n", "[X-A=2]" },
                { "A: b: c\n", "[A=b: c]" },
                { ": empty name\n", "[=empty name]" },
                { "", "" },
                { "\n\r\n\r", "" },
                { "X-Empty: \n", "[X-EMPTY=]" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.Equal(cases[i, 1], Show(Parse(cases[i, 0])), "case " + i + ": " + cases[i, 0]);
            string longValue = new string('v', 100000);
            Assert.Equal(longValue, Parse("X-Long: " + longValue)["X-LONG"], "a line of any length");
            ArgumentException nullText = Assert.Throws<ArgumentException>(() => Parse(null), "a null text");
            Assert.True(nullText.Message.Length > 0, "with a message");
        }
    }
}
