// The Skyrax tilt button on a real push button beside a Skyrax session running the session test
// program, whose facing byte turns every 32 frames: the press by sameSense, the game flag and the
// side of the tilt, the release that does not look at the flag, and the game's sound 0 releasing a
// pressed button without a record to the control.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public static class SkyraxTiltButtonTests
    {
        static SkyraxTiltButton Tilt(Skyrax game, bool sameSense, out CountingButton control)
        {
            GameObject holder = new GameObject("SkyraxTilt");
            control = holder.AddComponent<CountingButton>();
            SkyraxTiltButton tilt = holder.AddComponent<SkyraxTiltButton>();
            tilt.control = control;
            tilt.game = game;
            tilt.sameSense = sameSense;
            // Each sample is the average: one step decides.
            tilt.sampleCount = 1;
            return tilt;
        }

        [CorvaTest]
        public static IEnumerator ATiltPressesOnlyToTheSideTheFacingAndSameSenseAsk()
        {
            return Table();
        }

        static IEnumerator Table()
        {
            SkyraxSessionTests.kGame.InstallRoms();
            RecordingSkyrax game = SkyraxSessionTests.kGame.MakeSession();
            yield return SkyraxSessionTests.kGame.Started(game);
            Assert.True(game.machineReady, "the game runs");
            // (sameSense, facing right, tilt, presses)
            object[,] cases = {
                { true, true, 0.8f, true }, { true, true, -0.8f, false }, { true, false, -0.8f, true }, { true, false, 0.8f, false },
                { false, true, -0.8f, true }, { false, true, 0.8f, false }, { false, false, 0.8f, true }, { false, false, -0.8f, false } };
            foreach (bool facing in new[] { true, false })
            {
                // The program turns the ship every 32 frames: wait for the facing of the cases.
                for (int wait = 0; wait < 80 && game.IsFacingRight() != facing; ++wait)
                    yield return null;
                Assert.Equal(facing, game.IsFacingRight(), "the program's facing");
                for (int c = 0; c < cases.GetLength(0); ++c)
                {
                    if ((bool)cases[c, 1] != facing)
                        continue;
                    CountingButton control;
                    SkyraxTiltButton tilt = Tilt(game, (bool)cases[c, 0], out control);
                    float t = (float)cases[c, 2];
                    string what = "sameSense " + cases[c, 0] + ", facing " + (facing ? "right" : "left") + ", tilt " + t;
                    tilt.Step(t);
                    bool presses = (bool)cases[c, 3];
                    Assert.Equal(presses, tilt.pressed, what);
                    Assert.Equal(presses ? 1 : 0, control.received.Count, what + ": records");
                    Assert.Equal(presses, SkyraxTiltButton.PressesToward(t, facing, (bool)cases[c, 0]), what + ": the rule alone");
                    if (presses)
                    {
                        Assert.Equal(PointerEvent.Down, control.received[0], what + ": a press");
                        // The release looks only at the band.
                        tilt.Step(0.1f);
                        Assert.False(tilt.pressed, what + ": released inside the band");
                        Assert.Equal(PointerEvent.Up, control.received[1], what + ": a release");
                    }
                    CorvaEngine.Object.DestroyImmediate(tilt.gameObject);
                }
            }
            CorvaEngine.Object.DestroyImmediate(game.gameObject);
        }

        [CorvaTest]
        public static IEnumerator TheGamesSoundZeroReleasesAPressedButtonSilently()
        {
            return Release();
        }

        static IEnumerator Release()
        {
            SkyraxSessionTests.kGame.InstallRoms();
            RecordingSkyrax game = SkyraxSessionTests.kGame.MakeSession();
            yield return SkyraxSessionTests.kGame.Started(game);
            for (int wait = 0; wait < 80 && !game.IsFacingRight(); ++wait)
                yield return null;
            Assert.True(game.IsFacingRight(), "the ship faces right");
            CountingButton control;
            SkyraxTiltButton tilt = Tilt(game, true, out control);
            // Enabled with the component: subscribed to the game's event.
            yield return null;
            tilt.Step(0.8f);
            Assert.True(tilt.pressed, "pressed toward the facing");
            Assert.Equal(1, control.received.Count, "one press");
            game.HandleSoundZero(new[] { 0x30000, -1 });
            Assert.False(tilt.pressed, "released by the game's sound 0");
            Assert.Equal(1, control.received.Count, "the control is not told");
            tilt.Step(0.8f);
            Assert.True(tilt.pressed, "a later tilt presses again");
            Assert.Equal(2, control.received.Count, "with a press record");
            // Disabled: unsubscribed.
            tilt.enabled = false;
            game.HandleSoundZero(new[] { 0x30000, -1 });
            Assert.True(tilt.pressed, "a disabled button no longer hears the game");
            CorvaEngine.Object.DestroyImmediate(tilt.gameObject);
            CorvaEngine.Object.DestroyImmediate(game.gameObject);
        }
    }
}
