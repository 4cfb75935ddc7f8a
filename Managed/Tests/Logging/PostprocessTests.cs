// Cleaning stack-trace text: frame lines in the forms the runtime writes (with a file, with the
// older 25-character no-file placeholder or Mono 6.8's module-id one, wrappers, native frames),
// engine frame runs, backslashes and the project folder, each worked by hand through the cleaning
// steps: frame prefix off, offset bracket out, placeholders out, project folder out, "\" to "/",
// the last "  in " turned into " (at " with the closing bracket at the end.
using System;
using CorvaEngine;

namespace CorvaTests.LoggingTests
{
    public static class PostprocessTests
    {
        const string ModuleId = "0595bfdefb484c0195d49cbf37535bdd";

        struct Case
        {
            public string name, folder, text, expected;
            public bool strip;
            public Case(string name, string folder, bool strip, string text, string expected)
            {
                this.name = name; this.folder = folder; this.strip = strip; this.text = text; this.expected = expected;
            }
        }

        static void Check(Case[] cases)
        {
            foreach (Case c in cases)
                ProjectFolder.With(c.folder, () =>
                    Assert.Equal(c.expected, StackTraceUtility.PostprocessStacktrace(c.text, c.strip), c.name));
        }

        [CorvaTest]
        public static void RuntimeFrameLinesTakeTheEnginesLocationForm()
        {
            Check(new[] {
                new Case("a frame with its file", "", true,
                    "at N.T.M (P) [0x0001f] in /p/f:12", "N.T.M (P) (at /p/f:12)\n"),
                new Case("indented, with the runtime's trailing blank", "", true,
                    "  at N.T.M (System.Int32 x) [0x00000] in /p/f.cs:3 \n", "N.T.M (System.Int32 x) (at /p/f.cs:3)\n"),
                new Case("Mono 6.8's module-id placeholder", "", true,
                    "  at N.T.Thrower (System.Int32 x) [0x00000] in <" + ModuleId + ">:0 ", "N.T.Thrower (System.Int32 x)\n"),
                new Case("the older fixed placeholder", "", true,
                    "at N.T.M () [0x00000] in <filename unknown>:0", "N.T.M ()\n"),
                new Case("upper-case digits are a module id too", "", true,
                    "at N.T.M () [0x00000] in <" + ModuleId.ToUpperInvariant() + ">:0", "N.T.M ()\n"),
                // 31 digits are no module id: the separator becomes a location like any other.
                new Case("a short module id stays", "", true,
                    "at N.T.M () [0x00000] in <" + ModuleId.Substring(1) + ">:0", "N.T.M () (at <" + ModuleId.Substring(1) + ">:0)\n"),
                new Case("the last separator is the location", "", true,
                    "at A.B (  in ) [0x1] in f:2", "A.B (  in ) (at f:2)\n"),
                new Case("an offset bracket never closed stays", "", true,
                    "at A.B () [0x0001f in f:1", "A.B () [0x0001f in f:1\n"),
                new Case("a ']' before the bracket does not close it", "", true,
                    "at A.B ] () [0x1] in x", "A.B ] () (at x)\n"),
                new Case("the prefix goes only at the start", "", true,
                    "Rethrow as CorvaException: at last", "Rethrow as CorvaException: at last\n"),
            });
        }

        [CorvaTest]
        public static void WrapperAndNativeFramesAreDroppedButOtherWrappersStay()
        {
            Check(new[] {
                new Case("native-to-managed", "", false,
                    "at A.B () [0x1] in f:1\nat (wrapper native-to-managed) Player.Fail(Player,System.Exception&)",
                    "A.B () (at f:1)\n"),
                new Case("delegate-invoke", "", true,
                    "at (wrapper delegate-invoke) <Module>.invoke_void ()\n", ""),
                new Case("delegate-end-invoke", "", true,
                    "  at (wrapper delegate-end-invoke) <Module>.end_invoke_void__this___IAsyncResult (System.IAsyncResult)", ""),
                new Case("managed-to-native is an ordinary frame", "", true,
                    "at (wrapper managed-to-native) CorvaEngine.Transform.INTERNAL_get_position (CorvaEngine.Transform,CorvaEngine.Vector3&)",
                    "(wrapper managed-to-native) CorvaEngine.Transform.INTERNAL_get_position (CorvaEngine.Transform,CorvaEngine.Vector3&)\n"),
                new Case("so is runtime-invoke", "", true,
                    "at (wrapper runtime-invoke) object.runtime_invoke_void (object,intptr,intptr,intptr) [0x00020] in <" + ModuleId + ">:0",
                    "(wrapper runtime-invoke) object.runtime_invoke_void (object,intptr,intptr,intptr)\n"),
                new Case("a native frame, stripping or not", "", false,
                    "in (unmanaged) 0x4a3f2c\nA:B() (at f:1)", "A:B() (at f:1)\n"),
            });
        }

        [CorvaTest]
        public static void PathsLoseTheProjectFolderAndTheirBackslashes()
        {
            Check(new[] {
                new Case("a path under the folder", "/proj/", true,
                    "at Game.Player.Hit () [0x00010] in /proj/Assets/Player.cs:7", "Game.Player.Hit () (at Assets/Player.cs:7)\n"),
                new Case("a path outside it stays whole", "/proj/", true,
                    "at Game.Player.Hit () [0x00010] in /usr/src/Player.cs:7", "Game.Player.Hit () (at /usr/src/Player.cs:7)\n"),
                new Case("backslashes turn into slashes", "", true,
                    "at Game.Player.Hit () [0x00010] in C:\\proj\\Assets\\Player.cs:7", "Game.Player.Hit () (at C:/proj/Assets/Player.cs:7)\n"),
                // The folder comes off before the backslashes turn: a backslashed path keeps it.
                new Case("the folder is matched before the slashes turn", "C:/proj/", true,
                    "at Game.Player.Hit () [0x00010] in C:\\proj\\Assets\\Player.cs:7", "Game.Player.Hit () (at C:/proj/Assets/Player.cs:7)\n"),
                new Case("every occurrence goes, not only the path's", "/proj/", false,
                    "A:B (/proj/x) (at /proj/y.cs:1)", "A:B (x) (at y.cs:1)\n"),
                new Case("an empty folder takes nothing", "", true,
                    "A:B () (at /proj/y.cs:1)", "A:B () (at /proj/y.cs:1)\n"),
            });
        }

        [CorvaTest]
        public static void OfARunOfEngineFramesOnlyTheLastStaysWithoutItsLocation()
        {
            const string run =
                "CorvaEngine.Debug:Log(Object) (at /proj/Debug.cs:1)\n" +
                "CorvaEngine.MonoBehaviour:print(Object) (at /proj/MonoBehaviour.cs:2)\n" +
                "Game.Player:Update() (at /proj/Assets/Player.cs:3)\n";
            Check(new[] {
                new Case("stripping", "/proj/", true, run,
                    "CorvaEngine.MonoBehaviour:print(Object)\nGame.Player:Update() (at Assets/Player.cs:3)\n"),
                new Case("not stripping", "/proj/", false, run,
                    "CorvaEngine.Debug:Log(Object) (at Debug.cs:1)\nCorvaEngine.MonoBehaviour:print(Object) (at MonoBehaviour.cs:2)\n" +
                    "Game.Player:Update() (at Assets/Player.cs:3)\n"),
                new Case("the last line keeps its location", "", true,
                    "Game.Player:Start() (at a.cs:1)\nSystem.Threading.Thread:Start() (at t.cs:9)",
                    "Game.Player:Start() (at a.cs:1)\nSystem.Threading.Thread:Start() (at t.cs:9)\n"),
                // A trailing line break leaves an empty last line, so the system frame is not last.
                new Case("before a trailing line break it does not", "", true,
                    "System.Threading.Thread:Start() (at t.cs:9)\n", "System.Threading.Thread:Start()\n"),
                new Case("each prefix counts", "", true,
                    "CorvaEditor.A:B() (at a:1)\nSystem.C:D() (at c:1)\nCorvaScript.Lang.E:F() (at e:1)\n" +
                    "Mono.Xml.G:H() (at g:1)\nCorvaEditorInternal.Debug.I:J() (at i:1)\nK:L() (at k:1)",
                    "CorvaEditorInternal.Debug.I:J()\nK:L() (at k:1)\n"),
                // The runtime's own lines start with "at ", so they are never taken for engine frames.
                new Case("runtime lines are not engine frames", "", true,
                    "at CorvaEngine.A.B () [0x1] in a:1\nat CorvaEngine.C.D () [0x1] in c:2",
                    "CorvaEngine.A.B () (at a:1)\nCorvaEngine.C.D () (at c:2)\n"),
            });
        }

        [CorvaTest]
        public static void StrippingEndsAtTheEditorsRenderAndDropsBracketLines()
        {
            const string text = "A:B() (at a:1)\n[Debug]\nCorvaEditor.EditorGUIUtility:RenderGameViewCameras(Rect)\nC:D() (at c:1)";
            Check(new[] {
                new Case("stripping", "", true, text, "A:B() (at a:1)\n"),
                new Case("not stripping", "", false, text,
                    "A:B() (at a:1)\n[Debug]\nCorvaEditor.EditorGUIUtility:RenderGameViewCameras(Rect)\nC:D() (at c:1)\n"),
                new Case("a bracket line must end with its bracket", "", true, "[Debug] x\n", "[Debug] x\n"),
            });
        }

        [CorvaTest]
        public static void NullAndBlankTextsGiveTheEmptyText()
        {
            Assert.Equal("", StackTraceUtility.PostprocessStacktrace(null, true), "null");
            Assert.Equal("", StackTraceUtility.PostprocessStacktrace("", true), "empty");
            Assert.Equal("", StackTraceUtility.PostprocessStacktrace(" \n\t\r\n\n   ", false), "blank lines");
            Assert.Equal("A:B()\nC:D()\n", StackTraceUtility.PostprocessStacktrace("\r\n  A:B()\r\n\r\nC:D()\r", true), "CR LF lines");
        }

        [CorvaTest]
        public static void OnlyTextsAreAskedWhetherTheyAreSystemFrames()
        {
            Assert.True(StackTraceUtility.IsSystemStacktraceType("System.String:Concat()"), "System.");
            Assert.True(StackTraceUtility.IsSystemStacktraceType("CorvaEngine."), "the prefix alone");
            Assert.False(StackTraceUtility.IsSystemStacktraceType("Systemic.X:Y()"), "a longer word");
            Assert.False(StackTraceUtility.IsSystemStacktraceType(" System.X:Y()"), "a leading blank");
            Assert.Throws<InvalidCastException>(() => StackTraceUtility.IsSystemStacktraceType(5), "a number");
        }
    }
}
