// End to end in the host: a settings screen of a sound toggle, a three-button difficulty group and
// a volume slider under the UI camera, worked by a scripted sequence of SDL finger events through
// the shell's router (a tap on the toggle, a tap on a radio button, a press and drag on the
// slider), each frame drawn and read back; the screen's script logs the values its controls call
// it with, in order.
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests.Drawn
{
    // The settings screen's script: each control calls its method, which logs what it shows.
    public class SettingsScript : MonoBehaviour
    {
        public readonly List<string> heard = new List<string>();
        public UICyclingToggle sound;
        public GameObject difficulties;
        public UIKnobSlider volume;
        public void OnSound() { heard.Add("sound " + sound.StateName); }
        public void OnDifficulty() { heard.Add("difficulty " + ControlGroup.FindSelected(difficulties).name); }
        public void OnVolume() { heard.Add("volume " + volume.Value.ToString("0.###", CultureInfo.InvariantCulture)); }
    }

    public static class SettingsEndToEndTests
    {
        static readonly Vector2 kToggleAt = new Vector2(100f, 300f);
        static readonly Vector2[] kRadioAt = { new Vector2(100f, 220f), new Vector2(200f, 220f), new Vector2(300f, 220f) };
        static readonly string[] kDifficulties = { "Easy", "Normal", "Hard" };
        const float kSliderY = 150f;

        static void Finger(int phase, Vector2 pixel)
        {
            Vector2 w = ButtonScene.Window(pixel);
            Native.PushSDLFinger(phase, 3, w.x, w.y);
            Native.RouteSDLEvents();
        }

        static void ExpectScreen(UICyclingToggle toggle, int soundState, int selected, float knobX, float fill, string at)
        {
            Assert.Equal(soundState, ButtonScene.ColourAt(kToggleAt), at + ": the toggle's drawn state (" + ButtonScene.Describe(kToggleAt) + ")");
            for (int i = 0; i < 3; ++i)
                Assert.Equal(i == selected ? RadioScene.kSelectedCell : RadioScene.kUnselectedCell, ButtonScene.ColourAt(kRadioAt[i]),
                             at + ": " + kDifficulties[i] + " drawn (" + ButtonScene.Describe(kRadioAt[i]) + ")");
            Assert.Equal(2, ButtonScene.ColourAt(new Vector2(knobX, kSliderY)), at + ": the knob drawn at x " + knobX);
            FillBarPictureTests.ExpectFill(SliderRig.kLeft, SliderRig.kWidth, fill, 0, 1, kSliderY + 8f, at + ": the volume bar");
        }

        [CorvaTest]
        public static IEnumerator ASettingsScreenWorkedByTapsAndADrag()
        {
            ButtonScene scene = new ButtonScene(PointerInputMode.TouchWithEditorSlot);
            try
            {
                SettingsScript script = scene.stage.Made("Settings").AddComponent(typeof(SettingsScript)) as SettingsScript;

                GameObject holder = scene.stage.Made("Sound");
                holder.transform.position = new Vector3(kToggleAt.x, kToggleAt.y, 0f);
                holder.SetActive(false);
                UICyclingToggle toggle = holder.AddComponent(typeof(UICyclingToggle)) as UICyclingToggle;
                toggle.InsertState();
                toggle.stateAnims[0] = ButtonScene.Anim("Sound On", scene.cells[0]);
                toggle.stateAnims[1] = ButtonScene.Anim("Sound Off", scene.cells[1]);
                toggle.stateAnims[2] = ButtonScene.Anim(UIControlNames.kDisabled, scene.cells[3]);
                toggle.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
                toggle.renderCamera = scene.camera;
                toggle.invokeTarget = script;
                toggle.invokeMethod = "OnSound";
                holder.SetActive(true);
                toggle.Setup(60f, 30f, scene.material);
                script.sound = toggle;

                Transform group = scene.stage.Made("Difficulty").transform;
                script.difficulties = group.gameObject;
                for (int i = 0; i < 3; ++i)
                {
                    UIRadioButton radio = RadioScene.Radio(scene, kDifficulties[i], group, kRadioAt[i], 60f, 30f, i == 0);
                    radio.invokeTarget = script;
                    radio.invokeMethod = "OnDifficulty";
                }

                UIKnobSlider slider = SliderRig.Slider(scene, "Volume", 10f);
                slider.invokeTarget = script;
                slider.invokeMethod = "OnVolume";
                script.volume = slider;

                yield return null;
                yield return null;
                ExpectScreen(toggle, 0, 0, 160f, 0.1f, "at first");

                Finger(0, kToggleAt);
                yield return null;
                Finger(2, kToggleAt);
                yield return null;
                yield return null;
                ExpectScreen(toggle, 1, 0, 160f, 0.1f, "after the tap on the toggle");

                Finger(0, kRadioAt[1]);
                yield return null;
                Finger(2, kRadioAt[1]);
                yield return null;
                yield return null;
                ExpectScreen(toggle, 1, 1, 160f, 0.1f, "after the tap on Normal");

                Finger(0, new Vector2(170f, kSliderY));
                yield return null;
                yield return null;
                Finger(1, new Vector2(200f, kSliderY));
                yield return null;
                yield return null;
                Finger(2, new Vector2(200f, kSliderY));
                yield return null;
                yield return null;
                ExpectScreen(toggle, 1, 1, 200f, 0.5f, "after the drag on the volume");

                Assert.Equal("volume 0, sound Sound Off, difficulty Normal, volume 0.125, volume 0.5", string.Join(", ", script.heard.ToArray()),
                             "the script heard each change in order");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
