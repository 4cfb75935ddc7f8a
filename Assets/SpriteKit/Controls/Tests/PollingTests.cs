// The pollers, through frames of the real player loop: the mouse and the fingers as the shell sets
// them, the click limit, press movements, slots, the pointing button and the queries.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitControlsTests
{
    public static class PollingTests
    {
        // Along x from the middle of a wide control: 8 pixels is still a click, 8.01 is not.
        [CorvaTest]
        public static IEnumerator MouseClickLimitAndPressMovement()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                scene.Manager(PointerInputMode.MouseOnly);
                RecordingControl a = scene.Box("A", Vector3.zero, 6f);
                Vector3 press = scene.Pixel(Vector3.zero);
                ControlsScene.Mouse(press, false);
                yield return null;
                ControlsScene.Expect("A Hover", "a resting mouse hovers");
                float[] moves = { 8f, 8.01f };
                string[] releases = { "Click", "Up" };
                for (int i = 0; i < moves.Length; ++i)
                {
                    ControlsScene.Mouse(press, true);
                    yield return null;
                    POINTER_INFO down = RecordingControl.Records[0];
                    Assert.Equal(PointerEvent.Down, down.pointerEvent, "pressed");
                    // The mouse's press movement is its position (the record was zero before).
                    Assert.Equal(press.x, down.movement.x, "press movement x");
                    Assert.Equal(press.y, down.movement.y, "press movement y");
                    Assert.True(down.hitCamera == scene.camera, "the record's camera");
                    Assert.Equal(0, down.slot, "the mouse's slot");
                    ControlsScene.Expect("A Down", "press " + i);
                    ControlsScene.Mouse(press + new Vector3(moves[i], 0f, 0f), false);
                    yield return null;
                    ControlsScene.Expect("A " + releases[i], "released " + moves[i] + " pixels along x");
                    ControlsScene.Mouse(press, false);
                    yield return null;
                    RecordingControl.Log.Clear();
                    RecordingControl.Records.Clear();
                }
                Assert.True(a != null, "A lives");
            }
            finally
            {
                scene.Discard();
            }
        }

        // A finger's press moves nothing; a lost (cancelled) finger releases as Up, never a click.
        [CorvaTest]
        public static IEnumerator TouchPressAndRelease()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                scene.Manager(PointerInputMode.TouchOnly);
                scene.Box("A", Vector3.zero, 6f);
                Vector3 at = scene.Pixel(Vector3.zero);
                ControlsScene.Finger(5, 0, at);
                yield return null;
                POINTER_INFO down = RecordingControl.Records[0];
                Assert.Equal(Vector3.zero, down.movement, "a finger's press does not move");
                Assert.Equal(PointerKind.Touch, down.kind, "a touch record");
                ControlsScene.Expect("A Down", "finger down");
                ControlsScene.Finger(5, 3, at);
                yield return null;
                ControlsScene.Expect("A Click", "a tap clicks");
                yield return null;
                ControlsScene.Expect("", "a lifted finger hovers nothing");
                ControlsScene.Finger(6, 0, at);
                yield return null;
                ControlsScene.Finger(6, 4, at);
                yield return null;
                ControlsScene.Expect("A Down, A Up", "a cancelled touch releases without a click");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
