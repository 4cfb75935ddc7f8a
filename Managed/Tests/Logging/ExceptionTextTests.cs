// The text of a managed exception as the engine logs it: the innermost header as the message, the
// frames innermost first with a rethrow line for each enclosing exception, and after cleaning each
// throw's file and line as the compiler's debug symbols give them, checked against the lines of
// this file found by their markers. Also the engine's own frame form from the current stack.
using System;
using System.IO;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests.LoggingTests
{
    public static class ExceptionTextTests
    {
        const string RelativePath = "Managed/Tests/Logging/ExceptionTextTests.cs";

        static string SourceFolder()
        {
            string folder = Environment.GetEnvironmentVariable("CORVA_SOURCE_DIR");
            Assert.True(!string.IsNullOrEmpty(folder), "CORVA_SOURCE_DIR names the source folder");
            return folder + "/";
        }

        // The 1-based line of this file holding the marker (written here split, so that only the
        // marked line holds it whole).
        static int LineOf(string marker)
        {
            string[] lines = File.ReadAllLines(SourceFolder() + RelativePath);
            int found = -1;
            for (int i = 0; i < lines.Length; ++i)
                if (lines[i].Contains(marker))
                {
                    Assert.Equal(-1, found, "one line holds " + marker);
                    found = i + 1;
                }
            Assert.True(found > 0, "a line holds " + marker);
            return found;
        }

        static string Marker(string name)
        {
            return "// " + "marker: " + name;
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void ThrowInner()
        {
            throw new InvalidOperationException("inner words"); // marker: inner throw
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void ThrowOuter()
        {
            try
            {
                ThrowInner(); // marker: inner call
            }
            catch (Exception e)
            {
                throw new CorvaException("outer words", e); // marker: outer throw
            }
        }

        static string Frame(string method, string marker)
        {
            return "CorvaTests.LoggingTests.ExceptionTextTests." + method + " () (at " + RelativePath + ":" + LineOf(Marker(marker)) + ")";
        }

        [CorvaTest]
        public static void AChainGivesEachThrowsFileAndLine()
        {
            Exception thrown = null;
            try
            {
                ThrowOuter(); // marker: outer call
            }
            catch (Exception e)
            {
                thrown = e;
            }
            string message, stackTrace;
            StackTraceUtility.ExtractStringFromExceptionInternal(thrown, out message, out stackTrace);
            Assert.Equal("InvalidOperationException: inner words", message, "the message is the innermost header");
            ProjectFolder.With(SourceFolder(), () =>
            {
                string[] lines = StackTraceUtility.PostprocessStacktrace(stackTrace, true).Split('\n');
                string[] expected = {
                    Frame("ThrowInner", "inner throw"),
                    Frame("ThrowOuter", "inner call"),
                    "Rethrow as CorvaException: outer words",
                    Frame("ThrowOuter", "outer throw"),
                    Frame("AChainGivesEachThrowsFileAndLine", "outer call"),
                };
                Assert.True(lines.Length > expected.Length, "the trace has the chain's lines and more:\n" + string.Join("\n", lines));
                for (int i = 0; i < expected.Length; ++i)
                    Assert.Equal(expected[i], lines[i], "line " + i + " of\n" + string.Join("\n", lines));
            });
        }

        [CorvaTest]
        public static void TheTraceTextListsInnerFramesThenTheRethrowLineThenTheCallersStack()
        {
            Exception thrown = null;
            try
            {
                ThrowOuter();
            }
            catch (Exception e)
            {
                thrown = e;
            }
            string message, stackTrace;
            StackTraceUtility.ExtractStringFromExceptionInternal(thrown, out message, out stackTrace);
            string chain = thrown.InnerException.StackTrace + "\nRethrow as CorvaException: outer words\n" + thrown.StackTrace + "\n";
            Assert.True(stackTrace.StartsWith(chain, StringComparison.Ordinal), "the chain comes first:\n" + stackTrace);
            // Then the stack of whoever asked, in the engine's form, from this test's frame on.
            string rest = stackTrace.Substring(chain.Length);
            Assert.True(rest.StartsWith("CorvaTests.LoggingTests.ExceptionTextTests:TheTraceTextListsInnerFramesThenTheRethrowLineThenTheCallersStack() (at ",
                StringComparison.Ordinal), "the caller's stack follows:\n" + rest);
            Assert.Equal(message + "\n" + stackTrace.Substring(0, chain.Length),
                StackTraceUtility.ExtractStringFromException(thrown).Substring(0, message.Length + 1 + chain.Length),
                "the one-text form is message, line break, trace");
        }

        [CorvaTest]
        public static void HeadersTakeTheMessageOnlyWhenItIsNotBlank()
        {
            var cases = new[] {
                new { e = (Exception)new CorvaException(""), header = "CorvaException" },
                new { e = (Exception)new CorvaException(" \t "), header = "CorvaException" },
                new { e = (Exception)new CorvaException("  padded "), header = "CorvaException:   padded " },
                new { e = (Exception)new ArgumentException("plain"), header = "ArgumentException: plain" },
            };
            foreach (var c in cases)
            {
                string message, stackTrace;
                // Never thrown: no trace of its own, so the text starts with the line break.
                StackTraceUtility.ExtractStringFromExceptionInternal(c.e, out message, out stackTrace);
                Assert.Equal(c.header, message, "header of '" + c.e.Message + "'");
                Assert.True(stackTrace.StartsWith("\nCorvaTests.LoggingTests.ExceptionTextTests:HeadersTakeTheMessageOnlyWhenItIsNotBlank() (at ",
                    StringComparison.Ordinal), "an exception without a trace:\n" + stackTrace);
            }
            // A never-thrown chain: the rethrow line still names the outer header.
            string chainMessage, chainTrace;
            StackTraceUtility.ExtractStringFromExceptionInternal(new CorvaException("out", new CorvaException(" ")), out chainMessage, out chainTrace);
            Assert.Equal("CorvaException", chainMessage, "the blank inner header");
            Assert.True(chainTrace.StartsWith("\nRethrow as CorvaException: out\n\n", StringComparison.Ordinal), "chain:\n" + chainTrace);
        }

        [CorvaTest]
        public static void OnlyExceptionsHaveAText()
        {
            string message, stackTrace;
            Assert.Throws<ArgumentException>(() => StackTraceUtility.ExtractStringFromExceptionInternal(null, out message, out stackTrace), "null");
            Assert.Throws<ArgumentException>(() => StackTraceUtility.ExtractStringFromExceptionInternal("text", out message, out stackTrace), "a text");
        }

        // An object whose text is the stack at the moment the logging class asks for it.
        sealed class StackWhenLogged
        {
            public string stack;
            public override string ToString()
            {
                stack = StackTraceUtility.ExtractStackTrace(); // marker: stack asked
                return "logged";
            }
        }

        [CorvaTest]
        public static void TheCurrentStackIsInTheEnginesFormAndTheLoggingClassHasNoLocation()
        {
            var logged = new StackWhenLogged();
            ProjectFolder.With(SourceFolder(), () =>
            {
                Debug.Log(logged); // marker: log call
            });
            string[] lines = logged.stack.Split('\n');
            Assert.True(lines.Length > 3, "the stack:\n" + logged.stack);
            // A nested class is named by its namespace and its own name.
            Assert.Equal("CorvaTests.LoggingTests.StackWhenLogged:ToString() (at " + RelativePath + ":" +
                LineOf(Marker("stack asked")) + ")", lines[0], "the asking frame comes first, relative to the folder");
            int next = 1;
            while (lines[next].StartsWith("CorvaEngine.Debug:", StringComparison.Ordinal))
            {
                Assert.False(lines[next].Contains("(at "), "the logging class's frame has no location: " + lines[next]);
                ++next;
            }
            Assert.True(next > 1, "the logging class's frame follows:\n" + logged.stack);
            Assert.True(lines[next].EndsWith(" (at " + RelativePath + ":" + LineOf(Marker("log call")) + ")", StringComparison.Ordinal),
                "the logging call: " + lines[next]);
        }
    }
}
