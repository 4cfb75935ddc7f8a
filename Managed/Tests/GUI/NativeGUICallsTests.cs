// The engine's GUI calls as scripts reach them: the GUI state's colours, flags and controls round
// trip, a style's states and offsets are views into its own record, and pointers outside the style
// are refused.
using System;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class NativeGUICallsTests
    {
        const BindingFlags Instances = BindingFlags.Instance | BindingFlags.NonPublic;

        static IntPtr Pointer(GUIStyle style, string method, int index)
        {
            MethodInfo m = typeof(GUIStyle).GetMethod(method, Instances);
            try
            {
                return (IntPtr)m.Invoke(style, new object[] { index });
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        [CorvaTest]
        public static void TheGUIStatesValuesRoundTrip()
        {
            Color saved = GUI.color;
            GUI.color = new Color(0.25f, 0.5f, 0.75f, 1f);
            Assert.Equal(new Color(0.25f, 0.5f, 0.75f, 1f), GUI.color);
            GUI.color = saved;
            GUI.enabled = false;
            Assert.False(GUI.enabled);
            GUI.enabled = true;
            Assert.True(GUI.enabled, "enabled again");
            GUI.changed = true;
            Assert.True(GUI.changed);
            GUI.changed = false;
            GUIUtility.keyboardControl = 1234;
            Assert.Equal(1234, GUIUtility.keyboardControl);
            GUIUtility.keyboardControl = 0;
            // Outside any pass every ID is a fresh permanent one.
            int a = GUIUtility.GetControlID(77, FocusType.Passive);
            int b = GUIUtility.GetControlID(77, FocusType.Passive);
            Assert.Equal(a + 1, b, "consecutive permanent IDs");
        }

        [CorvaTest]
        public static void AStylesStatesAndOffsetsAreViewsIntoItsRecordAndOutsideOnesAreRefused()
        {
            GUIStyle style = new GUIStyle();
            style.padding.left = 7;
            style.padding.bottom = 3;
            Assert.Equal(7, style.padding.left, "the padding read back through a new view");
            Assert.Equal(7, style.padding.horizontal);
            Assert.Equal(3, style.padding.vertical);
            Assert.Equal(0, style.margin.left, "the margin is its own offset");
            Assert.NotEqual(Pointer(style, "GetStyleStatePtr", 0), Pointer(style, "GetStyleStatePtr", 7));
            Assert.NotEqual(Pointer(style, "GetRectOffsetPtr", 0), Pointer(style, "GetRectOffsetPtr", 3));
            foreach (int index in new[] { -1, 8, 1000 })
                Assert.Throws<ArgumentException>(() => Pointer(style, "GetStyleStatePtr", index), "state " + index);
            foreach (int index in new[] { -1, 4 })
                Assert.Throws<ArgumentException>(() => Pointer(style, "GetRectOffsetPtr", index), "offset " + index);
            style.name = "Named";
            Assert.Equal("Named", style.name);
            style.wordWrap = true;
            Assert.True(style.wordWrap);
            style.contentOffset = new Vector2(2f, -3f);
            Assert.Equal(new Vector2(2f, -3f), style.contentOffset);
        }
    }
}
