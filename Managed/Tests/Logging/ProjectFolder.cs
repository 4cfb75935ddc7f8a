// Runs a check with the trace utility's project folder set, then puts back the folder the engine
// set at start-up: the utility has no getter, so the old value is read from its field.
using System;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.LoggingTests
{
    static class ProjectFolder
    {
        public static void With(string folder, Action check)
        {
            FieldInfo field = typeof(StackTraceUtility).GetField("projectFolder", BindingFlags.Static | BindingFlags.NonPublic);
            Assert.True(field != null, "the trace utility keeps its project folder in a field");
            string engines = (string)field.GetValue(null);
            StackTraceUtility.SetProjectFolder(folder);
            try
            {
                check();
            }
            finally
            {
                StackTraceUtility.SetProjectFolder(engines);
            }
        }
    }
}
