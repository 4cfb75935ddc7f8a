// Stack-trace text of exceptions and log entries. Frames are written
// "Namespace.Type:Method(Parameter, Types) (at path:line)" with the project folder taken off the
// path; the engine reads the file and line of a log entry back from that " (at path:line)" form, so
// the runtime's own frame lines are rewritten into it. Runs on whichever attached thread logs.
using System;
using System.Diagnostics;
using System.Globalization;
using System.Reflection;
using System.Text;

namespace CorvaEngine
{
    public static class StackTraceUtility
    {
        // Written once by the engine at start-up, before any trace is formatted.
        static string projectFolder = "";

        const string LineBreak = "\n";
        const string TypeSeparator = ": ";
        const string RethrowPrefix = "Rethrow as ";
        const string FramePrefix = "at ";
        const string OffsetOpen = "[0x";
        const string OffsetClose = "]";
        const string RuntimeFileSeparator = "  in ";
        // The runtime's text after a method whose file it does not know. The older runtimes wrote a
        // fixed name; Mono 6.8 writes the module's version id instead: "  in <" + 32 hex digits + ">:0".
        const string NoFilePlaceholder = "  in <filename unknown>:0";
        const string ModuleIdPlaceholderStart = "  in <";
        const string ModuleIdPlaceholderEnd = ">:0";
        const int ModuleIdDigits = 32;
        const string LocationOpener = " (at ";
        const string LocationOpenerShort = " (at";
        const string Colon = ":";
        const string NamespaceSeparator = ".";
        const string ParametersOpen = "(";
        const string ParametersClose = ")";
        const string ParameterSeparator = ", ";
        // Frames of the logging class itself would point every log entry at the logging call.
        const string ExcludedClassName = "Debug";
        const string ExcludedClassNamespace = "CorvaEngine";
        // The runtime's line for a native frame: it has nothing to show.
        const string DroppedLinePrefix = "in (unmanaged)";
        // Everything from the editor's game-view render down is the editor's, never the script's.
        const string EndOfTracePrefix = "CorvaEditor.EditorGUIUtility:RenderGameViewCameras";
        // Methods the runtime generates itself; the engine's calls into scripts end every script
        // exception's trace with a native-to-managed one.
        static readonly string[] WrapperMarkers = {
            "(wrapper native-to-managed)", "(wrapper delegate-invoke)", "(wrapper delegate-end-invoke)" };
        const string BracketLineOpener = "[";
        // Frames of the engine, the class library and the script language runtimes, in the order tested.
        static readonly string[] SystemPrefixes = {
            "CorvaEngine.", "CorvaEditor.", "System.", "CorvaScript.Lang.", "Mono.Xml.", "CorvaEditorInternal.Debug." };

        const string NullExceptionMessage = "ExtractStringFromExceptionInternal called with null exception";
        const string NotAnExceptionMessage =
            "ExtractStringFromExceptionInternal called with an exception object that is not a System.Exception";

        static StackTraceUtility()
        {
            projectFolder = "";
        }

        // The engine passes the application's base folder with a trailing "/" (none when it is empty).
        public static void SetProjectFolder(string folder)
        {
            projectFolder = folder;
        }

        public static string ExtractStackTrace()
        {
            return ExtractFormattedStackTrace(new StackTrace(1, true));
        }

        public static string ExtractStringFromException(object exception)
        {
            string message, stackTrace;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + LineBreak + stackTrace;
        }

        // message: the innermost exception's header. stackTrace: the innermost frames first, then
        // for each enclosing exception a rethrow line with its header and its frames, then the
        // stack of the caller.
        public static void ExtractStringFromExceptionInternal(object exceptionObject, out string message, out string stackTrace)
        {
            if (exceptionObject == null)
                throw new ArgumentException(NullExceptionMessage);
            Exception e = exceptionObject as Exception;
            if (e == null)
                throw new ArgumentException(NotAnExceptionMessage);
            StringBuilder text = new StringBuilder(e.StackTrace == null ? 512 : e.StackTrace.Length * 2);
            message = "";
            string trace = "";
            while (e != null)
            {
                // An exception never thrown has no trace text at all.
                if (string.IsNullOrEmpty(trace))
                    trace = e.StackTrace;
                else
                    trace = e.StackTrace + LineBreak + trace;
                string header = e.GetType().Name;
                string m = e.Message ?? "";
                if (m.Trim().Length != 0)
                    header = header + TypeSeparator + m;
                message = header;
                if (e.InnerException != null)
                    trace = RethrowPrefix + header + LineBreak + trace;
                e = e.InnerException;
            }
            text.Append(trace + LineBreak);
            text.Append(ExtractFormattedStackTrace(new StackTrace(1, true)));
            stackTrace = text.ToString();
        }

        public static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return string.Empty;
            string[] lines = oldString.Split('\n');
            StringBuilder text = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; ++i)
                lines[i] = lines[i].Trim();
            for (int i = 0; i < lines.Length; ++i)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n')
                    continue;
                if (line.StartsWith(DroppedLinePrefix, StringComparison.Ordinal))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(EndOfTracePrefix, StringComparison.Ordinal))
                    break;
                if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemStacktraceType(line))
                {
                    // Of a run of engine frames only the last one before script code stays, and
                    // without its location: the entry's location is the script's.
                    if (IsSystemStacktraceType(lines[i + 1]))
                        continue;
                    int location = line.IndexOf(LocationOpenerShort, StringComparison.Ordinal);
                    if (location != -1)
                        line = line.Substring(0, location);
                }
                if (ContainsWrapperMarker(line))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(BracketLineOpener, StringComparison.Ordinal) &&
                    line.EndsWith("]", StringComparison.Ordinal))
                    continue;
                if (line.StartsWith(FramePrefix, StringComparison.Ordinal))
                    line = line.Remove(0, FramePrefix.Length);
                int open = line.IndexOf(OffsetOpen, StringComparison.Ordinal);
                if (open != -1)
                {
                    int close = line.IndexOf(OffsetClose, open, StringComparison.Ordinal);
                    if (close > open)
                        line = line.Remove(open, close - open + 1);
                }
                line = RemoveNoFilePlaceholders(line);
                if (projectFolder.Length != 0)
                    line = line.Replace(projectFolder, "");
                line = line.Replace('\\', '/');
                int at = line.LastIndexOf(RuntimeFileSeparator, StringComparison.Ordinal);
                if (at != -1)
                {
                    line = line.Remove(at, RuntimeFileSeparator.Length);
                    line = line.Insert(at, LocationOpener);
                    line = line + ParametersClose;
                }
                text.Append(line + LineBreak);
            }
            return text.ToString();
        }

        public static string ExtractFormattedStackTrace(StackTrace stackTrace)
        {
            StringBuilder text = new StringBuilder(255);
            // The frame count is read again on every pass, as the trace may be one still being filled.
            for (int i = 0; i < stackTrace.FrameCount; ++i)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type type = method.DeclaringType;
                if (type == null)
                    continue;
                string nameSpace = type.Namespace;
                if (!string.IsNullOrEmpty(nameSpace))
                    text.Append(nameSpace).Append(NamespaceSeparator);
                text.Append(type.Name).Append(Colon).Append(method.Name).Append(ParametersOpen);
                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; ++p)
                {
                    if (p != 0)
                        text.Append(ParameterSeparator);
                    text.Append(parameters[p].ParameterType.Name);
                }
                text.Append(ParametersClose);
                string path = frame.GetFileName();
                if (path != null && !(type.Name == ExcludedClassName && type.Namespace == ExcludedClassNamespace))
                {
                    text.Append(LocationOpener);
                    if (path.StartsWith(projectFolder, StringComparison.Ordinal))
                        path = path.Substring(projectFolder.Length);
                    text.Append(path).Append(Colon)
                        .Append(frame.GetFileLineNumber().ToString(CultureInfo.InvariantCulture)).Append(ParametersClose);
                }
                text.Append(LineBreak);
            }
            return text.ToString();
        }

        public static bool IsSystemStacktraceType(object name)
        {
            string text = (string)name;
            for (int i = 0; i < SystemPrefixes.Length; ++i)
                if (text.StartsWith(SystemPrefixes[i], StringComparison.Ordinal))
                    return true;
            return false;
        }

        static bool ContainsWrapperMarker(string line)
        {
            for (int i = 0; i < WrapperMarkers.Length; ++i)
                if (line.IndexOf(WrapperMarkers[i], StringComparison.Ordinal) != -1)
                    return true;
            return false;
        }

        static string RemoveNoFilePlaceholders(string line)
        {
            line = line.Replace(NoFilePlaceholder, "");
            int start = line.IndexOf(ModuleIdPlaceholderStart, StringComparison.Ordinal);
            if (start == -1)
                return line;
            StringBuilder kept = new StringBuilder(line.Length);
            int from = 0;
            while (start != -1)
            {
                int digits = start + ModuleIdPlaceholderStart.Length;
                int end = digits + ModuleIdDigits;
                if (end + ModuleIdPlaceholderEnd.Length <= line.Length && AllHexDigits(line, digits, ModuleIdDigits) &&
                    string.CompareOrdinal(line, end, ModuleIdPlaceholderEnd, 0, ModuleIdPlaceholderEnd.Length) == 0)
                {
                    kept.Append(line, from, start - from);
                    from = end + ModuleIdPlaceholderEnd.Length;
                    start = line.IndexOf(ModuleIdPlaceholderStart, from, StringComparison.Ordinal);
                }
                else
                    start = line.IndexOf(ModuleIdPlaceholderStart, start + 1, StringComparison.Ordinal);
            }
            kept.Append(line, from, line.Length - from);
            return kept.ToString();
        }

        static bool AllHexDigits(string text, int start, int count)
        {
            for (int i = start; i < start + count; ++i)
            {
                char c = text[i];
                if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
                    return false;
            }
            return true;
        }
    }
}
