// Scene data the scripts need may be missing: every control, camera and utility script on an
// object that has nothing else, with none of its references set, runs its frames under touches,
// keys and tilt without a script exception, and the steps that need the missing parts are passed by.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace CorvaScriptTests
{
    public static class MissingDataTests
    {
        static readonly Type[] kScripts =
        {
            typeof(TouchJoystick), typeof(FirstPersonControl), typeof(CameraRelativeControl), typeof(PlayerRelativeControl),
            typeof(SideScrollControl), typeof(TapControl), typeof(ZoomCamera), typeof(FollowTransform),
            typeof(SmoothFollow2D), typeof(ObliqueClipPlane), typeof(RotationConstraint), typeof(TiltRollBall),
        };

        static int Exceptions()
        {
            int count = 0;
            for (int i = 0; i < Native.CapturedLogCount(); ++i)
            {
                string message = Native.CapturedLogMessage(i);
                if (message.Contains("Exception"))
                    ++count;
            }
            return count;
        }

        [CorvaTest]
        public static IEnumerator ScriptsWithoutTheirSceneDataRunTheirFramesQuietly()
        {
            ScriptFixture.Fresh();
            Native.ClearCapturedLog();
            foreach (Type script in kScripts)
            {
                GameObject bare = ScriptFixture.Make("Bare" + script.Name, new Vector3(0f, 3f, 0f));
                bare.AddComponent(script);
            }
            // A character with a controller but none of its pads, cameras or pivots, each on its own.
            float x = 0f;
            foreach (Type control in new[] { typeof(FirstPersonControl), typeof(CameraRelativeControl), typeof(PlayerRelativeControl),
                                             typeof(SideScrollControl), typeof(TapControl) })
            {
                x += 10f;
                GameObject walker = ScriptFixture.Make("Walker" + control.Name, new Vector3(x, 3f, 0f));
                walker.AddComponent(typeof(CharacterController));
                walker.AddComponent(control);
            }
            yield return 2;
            ScriptFixture.Tilt(-0.8f, 0.55f, -0.5f);
            ScriptFixture.Hold(KeyCode.W, true);
            ScriptFixture.Hold(KeyCode.Left, true);
            for (int f = 0; f < 12; ++f)
                ScriptFixture.Finger(f, 0, new Vector2(100f + 40f * f, 500f));
            yield return 20;
            for (int f = 0; f < 12; ++f)
                ScriptFixture.Finger(f, 1, new Vector2(120f + 40f * f, 560f));
            yield return 2;
            for (int f = 0; f < 12; ++f)
                ScriptFixture.Finger(f, 2, new Vector2(120f + 40f * f, 560f));
            yield return 3;
            Assert.Equal(0, Exceptions(), "no script exception");
            // The walkers still fall: the steps that need nothing missing ran.
            foreach (Type control in new[] { typeof(FirstPersonControl), typeof(CameraRelativeControl), typeof(PlayerRelativeControl),
                                             typeof(SideScrollControl), typeof(TapControl) })
            {
                GameObject walker = GameObject.Find("Walker" + control.Name);
                Assert.True(walker.transform.position.y < 2.9f, control.Name + " falls: " + walker.transform.position.y);
            }
            foreach (Type control in new[] { typeof(FirstPersonControl), typeof(CameraRelativeControl), typeof(PlayerRelativeControl),
                                             typeof(SideScrollControl) })
            {
                MonoBehaviour behaviour = (MonoBehaviour)GameObject.Find("Walker" + control.Name).GetComponent(control);
                behaviour.SendMessage("OnEndGame");
                Assert.False(behaviour.enabled, control.Name + " ends without pads");
            }
            Assert.Equal(0, Exceptions(), "no script exception at the end");
            ScriptFixture.Fresh();
        }
    }
}
