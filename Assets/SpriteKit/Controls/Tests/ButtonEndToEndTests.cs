// End to end in the host: three push buttons under the UI camera, a scripted SDL mouse press and
// release on the middle one through the shell's router, each frame drawn and read back: during
// the press the pressed button shows its pressed cell and the others their normal one; after the
// release the scene's script has been called once, by the middle button, and the button shows
// normal (the mouse's button as a finger, the default mode) or over (MouseOnly).
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests.Drawn
{
    // The scene's script: each button calls its own method.
    public class MenuScript : MonoBehaviour
    {
        public readonly List<string> heard = new List<string>();
        public void OnPlay() { heard.Add("Play"); }
        public void OnScores() { heard.Add("Scores"); }
        public void OnQuit() { heard.Add("Quit"); }
    }

    public static class ButtonEndToEndTests
    {
        static readonly string[] kNames = { "Play", "Scores", "Quit" };
        static readonly Vector2[] kAt = { new Vector2(160f, 300f), new Vector2(160f, 240f), new Vector2(160f, 180f) };

        static IEnumerator Menu(PointerInputMode mode, PushButtonState afterRelease)
        {
            ButtonScene scene = new ButtonScene(mode);
            try
            {
                MenuScript script = scene.stage.Made("Menu").AddComponent(typeof(MenuScript)) as MenuScript;
                UIPushButton[] buttons = new UIPushButton[3];
                for (int i = 0; i < 3; ++i)
                {
                    buttons[i] = scene.Button(kNames[i], kAt[i], 100f, 40f);
                    buttons[i].invokeTarget = script;
                    buttons[i].invokeMethod = "On" + kNames[i];
                }
                yield return null;
                for (int i = 0; i < 3; ++i)
                    Assert.Equal((int)PushButtonState.NORMAL, ButtonScene.ColourAt(kAt[i]), mode + ": " + kNames[i] + " drawn normal at first");
                ButtonScene.Mouse(ButtonScene.kMouseDown, kAt[1], true);
                yield return null;
                for (int i = 0; i < 3; ++i)
                    Assert.Equal(i == 1 ? (int)PushButtonState.ACTIVE : (int)PushButtonState.NORMAL, ButtonScene.ColourAt(kAt[i]),
                                 mode + ": " + kNames[i] + " during the press (" + ButtonScene.Describe(kAt[i]) + ")");
                Assert.Equal(0, script.heard.Count, mode + ": a press calls nothing");
                ButtonScene.Mouse(ButtonScene.kMouseUp, kAt[1], false);
                yield return null;
                yield return null;
                Assert.Equal("Scores", string.Join(",", script.heard.ToArray()), mode + ": the script called once, by the pressed button");
                for (int i = 0; i < 3; ++i)
                    Assert.Equal(i == 1 ? (int)afterRelease : (int)PushButtonState.NORMAL, ButtonScene.ColourAt(kAt[i]),
                                 mode + ": " + kNames[i] + " after the release");
            }
            finally
            {
                ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(2f, 2f), false);
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AFingerClicksTheMiddleButtonOfAMenu()
        {
            return Menu(PointerInputMode.TouchWithEditorSlot, PushButtonState.NORMAL);
        }

        [CorvaTest]
        public static IEnumerator AMouseClicksTheMiddleButtonOfAMenu()
        {
            return Menu(PointerInputMode.MouseOnly, PushButtonState.OVER);
        }
    }
}
