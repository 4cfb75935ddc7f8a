// Styles, skins, offsets and the GUI utility's calls over the native GUI: the skin's table by name
// without case, the error style, the offsets' arithmetic, and the copy buffer. Most of these need the
// native GUI's calls and are skipped while those are pending.
using System;
using System.Reflection;
using System.Runtime.Serialization;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class StyleAndSkinTests
    {
        static GUISkin BuiltinSkin(int index)
        {
            return (GUISkin)GuiInternals.CallStatic(typeof(GUIUtility), "GetBuiltinSkin", new[] { typeof(int) }, index);
        }

        [CorvaTest]
        public static void ABuiltinSkinOutsideTheTableIsNullWithoutAsking()
        {
            // The native table has three skins; no index outside it reaches native code.
            foreach (int index in new[] { -1, 3, int.MinValue, int.MaxValue })
                Assert.True(BuiltinSkin(index) == null, "skin " + index);
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.RectOffset::Init")]
        [NeedsInternalCall("CorvaEngine.RectOffset::INTERNAL_CALL_Add")]
        [NeedsInternalCall("CorvaEngine.RectOffset::INTERNAL_CALL_Remove")]
        public static void AnOffsetAddsAndRemovesItsEdges()
        {
            RectOffset offset = new RectOffset(10, 20, 5, 5);
            Assert.Equal(10, offset.left);
            Assert.Equal(20, offset.right);
            Assert.Equal(30, offset.horizontal);
            Assert.Equal(10, offset.vertical);
            Rect grown = offset.Add(new Rect(0f, 0f, 100f, 50f));
            Assert.Equal(new Rect(-10f, -5f, 130f, 60f), grown);
            Assert.Equal(new Rect(0f, 0f, 100f, 50f), offset.Remove(grown), "Remove gives it back");
            Assert.Equal("RectOffset (l:10 r:20 t:5 b:5)", offset.ToString());
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.GUIStyle::Init")]
        [NeedsInternalCall("CorvaEngine.GUIStyle::set_fixedHeight")]
        [NeedsInternalCall("CorvaEngine.GUIStyle::set_wordWrap")]
        [NeedsInternalCall("CorvaEngine.GUIStyle::get_imagePosition")]
        public static void HeightDependsOnWidthOnlyForAWrappingStyleWithoutFixedHeight()
        {
            var cases = new[] {
                new { fixedHeight = 0f, wordWrap = true, depends = true },
                new { fixedHeight = 20f, wordWrap = true, depends = false },
                new { fixedHeight = 0f, wordWrap = false, depends = false },
                new { fixedHeight = 20f, wordWrap = false, depends = false },
            };
            foreach (var c in cases)
            {
                GUIStyle style = new GUIStyle();
                style.fixedHeight = c.fixedHeight;
                style.wordWrap = c.wordWrap;
                Assert.Equal(c.depends, style.isHeightDependentOnWidth, "fixed height " + c.fixedHeight + ", wrap " + c.wordWrap);
            }
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.GUIStyle::Init")]
        [NeedsInternalCall("CorvaEngine.GUIStyle::set_name")]
        [NeedsInternalCall("CorvaEngine.GUIStyle::get_name")]
        public static void TheSkinFindsStylesByNameWithoutCaseAndKeepsTheFirstOfTwoNames()
        {
            GUISkin skin = new GUISkin();
            skin.name = "TestSkin";
            GUIStyle named = new GUIStyle();
            named.name = "Fancy";
            GUIStyle twin = new GUIStyle();
            twin.name = "FANCY";
            GUIStyle clash = new GUIStyle();
            clash.name = "Button";
            Native.ClearCapturedLog();
            skin.customStyles = new[] { named, null, twin, clash };
            Assert.True(ReferenceEquals(skin.button, skin.FindStyle("BUTTON")), "the button style in capitals");
            Assert.True(ReferenceEquals(skin.horizontalScrollbarThumb, skin.FindStyle("HorizontalScrollbarThumb")), "owner name and suffix");
            Assert.True(ReferenceEquals(named, skin.FindStyle("fancy")), "the first of two names");
            Assert.True(skin.FindStyle("none here") == null, "a missing name");
            Assert.True(skin.FindStyle(null) == null, "null");
            Assert.Equal(2, Native.CapturedLogCount(), "a warning for each name entered twice");
            Assert.True(Native.CapturedLogMessage(0).Contains("TestSkin") && Native.CapturedLogMessage(0).Contains("FANCY"),
                        Native.CapturedLogMessage(0));
            Native.ClearCapturedLog();
            GUIStyle error = skin.GetStyle("none here");
            Assert.True(error.stretchHeight, "the error style stretches");
            Assert.Equal(1, Native.CapturedLogCount());
            Assert.True(Native.CapturedLogMessage(0).Contains("none here") && Native.CapturedLogMessage(0).Contains("TestSkin"),
                        Native.CapturedLogMessage(0));
            Native.ClearCapturedLog();
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.GUIStyle::Init")]
        [NeedsInternalCall("CorvaEngine.GUIStyle::set_name")]
        public static void TenThousandCustomStylesAreEnteredOnce()
        {
            GUISkin skin = new GUISkin();
            GUIStyle[] styles = new GUIStyle[10000];
            for (int i = 0; i < styles.Length; ++i)
            {
                styles[i] = new GUIStyle();
                styles[i].name = "custom" + i;
            }
            skin.customStyles = styles;
            Assert.True(ReferenceEquals(styles[9999], skin.FindStyle("CUSTOM9999")));
            int count = 0;
            foreach (GUIStyle style in skin)
                ++count;
            Assert.Equal(20 + 10000, count, "the built-in styles and every custom one");
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.GUIUtility::get_systemCopyBuffer")]
        [NeedsInternalCall("CorvaEngine.GUIUtility::set_systemCopyBuffer")]
        public static void TheCopyBufferGivesBackWhatWasSet()
        {
            foreach (string text in new[] { "abc", "", "caf\u00e9 \ud83d\ude00", new string('x', 10000) })
            {
                GUIUtility.systemCopyBuffer = text;
                Assert.Equal(text, GUIUtility.systemCopyBuffer);
            }
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.GUIUtility::Internal_GetGUIDepth")]
        public static void TheSkinOutsideAGUIPassRaises()
        {
            Assert.Throws<ArgumentException>(() => { GUISkin unused = GUI.skin; }, "get");
            Assert.Throws<ArgumentException>(() => GUI.skin = null, "set");
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.GUI::Internal_GetTooltip")]
        [NeedsInternalCall("CorvaEngine.GUI::Internal_GetMouseTooltip")]
        [NeedsInternalCall("CorvaEngine.GUI::Internal_SetTooltip")]
        public static void NoTooltipReadsEmptyAndTheMouseTooltipNull()
        {
            GUI.tooltip = null;
            Assert.Equal("", GUI.tooltip);
            Assert.True(GuiInternals.StaticProperty(typeof(GUI), "mouseTooltip") == null, "no mouse tooltip");
            GUI.tooltip = "tip";
            Assert.Equal("tip", (string)GuiInternals.StaticProperty(typeof(GUI), "mouseTooltip"));
            GUI.tooltip = null;
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Event::get_button")]
        public static void AnEventWithoutItsRecordRaisesGetRef()
        {
            Event gone = (Event)FormatterServices.GetUninitializedObject(typeof(Event));
            NullReferenceException e = Assert.Throws<NullReferenceException>(() => { int unused = gone.button; });
            Assert.Equal("GetRef", e.Message);
        }
    }
}
