// Runs the marked tests of one assembly in declaration order (types, then methods, as the
// compiler wrote them). The host calls Begin once, then Step until it answers false, running one
// player-loop frame after each Step that answers true: that is how an enumerator test's yields
// ask for frames (null or any other value one frame, an int that many). A yielded enumerator is a
// nested routine, stepped as the engine steps a coroutine that yields another one it started: its
// first step at once, its own yields asking for frames, and the outer one going on in the same
// step in which the nested one ends. Each test's outcome is one line; the last line is
// "N passed, N failed" with ", N skipped" when any were skipped.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;

namespace CorvaTests
{
    public static class TestRunner
    {
        static readonly List<TestCase> s_Tests = new List<TestCase>();
        static Assembly s_Engine;
        static int s_Next;
        static TestCase s_Running;
        // The running test's routines, the innermost on top; empty when no enumerator test runs.
        static readonly Stack<IEnumerator> s_Steps = new Stack<IEnumerator>();
        static int s_FramesLeft;
        static int s_Passed, s_Failed, s_Skipped;
        static bool s_Closed;
        static string s_Refusal;

        static int Order(MemberInfo a, MemberInfo b)
        {
            return a.MetadataToken.CompareTo(b.MetadataToken);
        }

        static Assembly FindAssembly(string fileName)
        {
            string name = Path.GetFileNameWithoutExtension(fileName);
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
            {
                if (string.Equals(assembly.GetName().Name, name, StringComparison.Ordinal))
                    return assembly;
            }
            return null;
        }

        // The tests of the assembly (a file name in the managed folder) whose "Namespace.Type.Method"
        // contains the filter (every test when it is empty).
        public static void Begin(string assemblyFileName, string filter)
        {
            s_Engine = typeof(CorvaEngine.Object).Assembly;
            Assembly tests = FindAssembly(assemblyFileName);
            if (tests == null)
            {
                s_Refusal = "the test assembly " + assemblyFileName + " is not loaded";
                return;
            }
            Type[] types = tests.GetTypes();
            Array.Sort(types, Order);
            const BindingFlags all = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static |
                                     BindingFlags.Instance | BindingFlags.DeclaredOnly;
            int marked = 0;
            foreach (Type type in types)
            {
                MethodInfo[] methods = type.GetMethods(all);
                Array.Sort(methods, Order);
                foreach (MethodInfo method in methods)
                {
                    if (method.GetCustomAttributes(typeof(CorvaTestAttribute), false).Length == 0)
                        continue;
                    ++marked;
                    TestCase test = new TestCase(method);
                    if (string.IsNullOrEmpty(filter) || test.Name.IndexOf(filter, StringComparison.Ordinal) >= 0)
                        s_Tests.Add(test);
                }
            }
            if (marked == 0)
                s_Refusal = "the test assembly " + assemblyFileName + " has no test marked [CorvaTest]";
            else if (s_Tests.Count == 0)
                s_Refusal = "no test of " + assemblyFileName + " matches \"" + filter + "\"";
        }

        static int FramesAsked(object yielded)
        {
            if (yielded is int)
                return Math.Max(1, (int)yielded);
            return 1;
        }

        static void Passed(TestCase test)
        {
            ++s_Passed;
            Native.Report("PASS " + test.Name);
        }

        static void Failed(TestCase test, string why)
        {
            ++s_Failed;
            Native.Report("FAIL " + test.Name + ": " + why);
        }

        // The trace down to the test's own frames: what the runner and reflection add below them
        // says nothing about the test.
        static string OwnFrames(string trace)
        {
            if (trace == null)
                return "";
            string[] lines = trace.Split('\n');
            System.Text.StringBuilder kept = new System.Text.StringBuilder();
            foreach (string line in lines)
            {
                if (line.Contains("System.Reflection.RuntimeMethodInfo.InternalInvoke") ||
                    line.Contains("at CorvaTests.TestRunner.") || line.Contains("at CorvaTests.TestCase."))
                    break;
                if (kept.Length > 0)
                    kept.Append('\n');
                kept.Append(line.TrimEnd('\r'));
            }
            return kept.ToString().TrimEnd();
        }

        static void Failed(TestCase test, Exception exception)
        {
            if (exception is AssertionFailure)
                Failed(test, exception.Message + "\n" + OwnFrames(exception.StackTrace));
            else
                Failed(test, "threw " + OwnFrames(exception.ToString()));
        }

        static void Skipped(TestCase test, string why)
        {
            ++s_Skipped;
            Native.Report("SKIP " + test.Name + ": " + why);
        }

        static void Close()
        {
            if (s_Closed)
                return;
            s_Closed = true;
            if (s_Refusal != null)
                Native.Report("ERROR " + s_Refusal);
            string closing = s_Passed + " passed, " + s_Failed + " failed";
            if (s_Skipped > 0)
                closing += ", " + s_Skipped + " skipped";
            Native.Report(closing);
        }

        // Starts the test: a plain test ends here, an enumerator one leaves its steps.
        static void Start(TestCase test)
        {
            string unusable = test.Unusable();
            if (unusable != null)
            {
                Failed(test, unusable);
                return;
            }
            string why;
            InternalCallMarks.Verdict verdict = InternalCallMarks.Check(test.Method, s_Engine, out why);
            if (verdict == InternalCallMarks.Verdict.Fail)
            {
                Failed(test, why);
                return;
            }
            if (verdict == InternalCallMarks.Verdict.Skip)
            {
                Skipped(test, why);
                return;
            }
            object result;
            try
            {
                result = test.Invoke();
            }
            catch (Exception exception)
            {
                Failed(test, exception);
                return;
            }
            IEnumerator steps = result as IEnumerator;
            if (steps == null)
            {
                Passed(test);
                return;
            }
            s_Running = test;
            s_Steps.Push(steps);
            s_FramesLeft = 0;
        }

        // After a failure in a nested routine the ones around it are disposed, innermost first, so
        // that their finally blocks (a test's clean-up) run as they would had the failure been
        // their own. What a clean-up throws adds nothing: the test has failed on its first fault.
        static void CloseOpenRoutines()
        {
            while (s_Steps.Count > 0)
            {
                IDisposable routine = s_Steps.Pop() as IDisposable;
                if (routine == null)
                    continue;
                try
                {
                    routine.Dispose();
                }
                catch (Exception)
                {
                }
            }
        }

        // True: run one frame and call again. False: every test has run and the closing line is out.
        public static bool Step()
        {
            if (s_Refusal != null)
            {
                Close();
                return false;
            }
            for (;;)
            {
                if (s_Steps.Count > 0)
                {
                    if (s_FramesLeft > 0)
                    {
                        --s_FramesLeft;
                        return true;
                    }
                    IEnumerator routine = s_Steps.Peek();
                    bool more;
                    object yielded = null;
                    try
                    {
                        more = routine.MoveNext();
                        if (more)
                            yielded = routine.Current;
                    }
                    catch (Exception exception)
                    {
                        Failed(s_Running, exception);
                        CloseOpenRoutines();
                        continue;
                    }
                    if (more)
                    {
                        IEnumerator nested = yielded as IEnumerator;
                        if (nested != null)
                        {
                            s_Steps.Push(nested);
                            continue;
                        }
                        s_FramesLeft = FramesAsked(yielded) - 1;
                        return true;
                    }
                    s_Steps.Pop();
                    if (s_Steps.Count == 0)
                        Passed(s_Running);
                    continue;
                }
                if (s_Next >= s_Tests.Count)
                {
                    Close();
                    return false;
                }
                Start(s_Tests[s_Next++]);
            }
        }

        // 0 only once the closing line is out with no failure and nothing refused.
        public static int ExitCode()
        {
            return s_Closed && s_Failed == 0 && s_Refusal == null ? 0 : 1;
        }
    }
}
