// Stack-trace text of exceptions and log entries: frames written
// "Type:Method (parameters) (at path:line)", the project folder taken off the paths.
using System;
using System.Diagnostics;
using System.Globalization;
using System.Text;

namespace CorvaEngine
{
    public static class StackTraceUtility
    {
        static string projectFolder = "";

        static void SetProjectFolder(string folder) { projectFolder = folder; }

        public static string ExtractStackTrace()
        {
            return Format(new StackTrace(1, true));
        }

        static void ExtractStringFromExceptionInternal(object exception, out string message, out string stackTrace)
        {
            Exception e = exception as Exception;
            if (e == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with a non-exception");
            message = e.Message.Length > 0 ? e.GetType().Name + ": " + e.Message : e.GetType().Name;
            stackTrace = Format(new StackTrace(e, true));
        }

        static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return "";
            if (projectFolder.Length == 0)
                return oldString;
            return oldString.Replace("(at " + projectFolder, "(at ");
        }

        static string Format(StackTrace trace)
        {
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < trace.FrameCount; ++i)
            {
                StackFrame frame = trace.GetFrame(i);
                var method = frame.GetMethod();
                if (method == null)
                    continue;
                text.Append(method.DeclaringType == null ? "" : method.DeclaringType.FullName);
                text.Append(':').Append(method.Name).Append(" (");
                var parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; ++p)
                    text.Append(p == 0 ? "" : ", ").Append(parameters[p].ParameterType.Name);
                text.Append(')');
                string file = frame.GetFileName();
                if (!string.IsNullOrEmpty(file))
                    text.Append(" (at ").Append(file.Replace('\\', '/')).Append(':').Append(frame.GetFileLineNumber().ToString(CultureInfo.InvariantCulture)).Append(')');
                text.Append('\n');
            }
            return text.ToString();
        }
    }
}
