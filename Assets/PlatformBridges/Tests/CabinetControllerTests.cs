// The cabinet controller and its mappers through the engine's frames, the native reader's table
// scripted by typing the cabinet's letters (press letter i of "wdxayhujikol", release letter i of
// "eczqtrfnmpgv") into the shell's input router, with the bindings seeing the phone player.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;

namespace PlatformBridgeTests
{
    // A target for the message mappers: counts the calls of each method by name.
    public class MapperTarget : MonoBehaviour
    {
        public readonly List<string> calls = new List<string>();

        public void First() { calls.Add("First"); }
        public void Second() { calls.Add("Second"); }
    }

    public static class CabinetControllerTests
    {
        const string kPress = "wdxayhujikol";
        const string kRelease = "eczqtrfnmpgv";

        static void Type(string letters)
        {
            if (letters.Length == 0)
                return;
            Native.PushSDLText(letters);
            Native.RouteSDLEvents();
        }

        static void Begin()
        {
            NativeBinding.SetPlatformForTests(NativeBinding.PhonePlayer);
            iCadeBinding.SetActive(true);
            iCadeController.mappersHeld = false;
        }

        static void End(params Component[] parts)
        {
            Type(kRelease);
            iCadeBinding.UpdateState();
            iCadeBinding.SetActive(false);
            NativeBinding.ClearPlatformForTests();
            iCadeController.mappersHeld = false;
            foreach (Component part in parts)
                DestroyPart(part.gameObject);
        }

        static void DestroyPart(GameObject o)
        {
            CorvaEngine.Object.Destroy(o);
        }

        // A controller that is live: its start-up block lasts ten ends of frame.
        const int kLiveFrames = 12;

        static string Answers(iCadeController c, int input)
        {
            return (c.GetButton(input) ? "H" : "-") + (c.GetButtonDown(input) ? "D" : "-") + (c.GetButtonUp(input) ? "U" : "-");
        }

        // One frame of a case: what happens before it (letters typed, or "suspend" / "resume" with
        // letters after a colon), and the answers for the input after it, held, down and up.
        struct Step
        {
            public string before;
            public string answers;
        }

        static Step S(string before, string answers)
        {
            return new Step { before = before, answers = answers };
        }

        static Step[] Repeat(int times, string answers)
        {
            Step[] steps = new Step[times];
            for (int i = 0; i < times; ++i)
                steps[i] = S("", answers);
            return steps;
        }

        static Step[] Join(params object[] parts)
        {
            List<Step> all = new List<Step>();
            foreach (object part in parts)
            {
                if (part is Step)
                    all.Add((Step)part);
                else
                    all.AddRange((Step[])part);
            }
            return all.ToArray();
        }

        [CorvaTest]
        public static IEnumerator TheQueriesFollowTheTableOfFrameSequences()
        {
            Begin();
            iCadeController[] made = { new GameObject("Cabinet").AddComponent<iCadeController>() };
            yield return kLiveFrames;
            Assert.False(made[0].inputBlocked, "live after its start-up block");
            iCadeController c = made[0];
            int right = (int)iCadeButton.Right;
            // Each case starts live with nothing held.
            var cases = new Dictionary<string, Step[]>
            {
                { "an edge lasts one poll, a held input every poll", new[] {
                    S("d", "HD-"), S("", "H--"), S("", "H--"), S("c", "--U"), S("", "---") } },
                { "a press and release between two polls is never seen", new[] { S("dc", "---"), S("", "---") } },
                { "an input held through the block never gives a down edge", Join(
                    S("suspend:d", "---"), S("resume", "---"), Repeat(8, "---"), S("", "H--"), Repeat(3, "H--"), S("c", "--U")) },
                { "a second Resume does not delay the first release", Join(
                    S("suspend:d", "---"), S("resume", "---"), Repeat(4, "---"), S("resume", "---"), Repeat(3, "---"),
                    S("", "H--"), S("c", "--U")) },
                { "Suspend stops a release that has not finished", Join(
                    S("suspend", "---"), S("resume", "---"), Repeat(4, "---"), S("suspend:d", "---"), Repeat(12, "---"),
                    S("resume", "---"), Repeat(8, "---"), S("", "H--"), S("c", "--U")) },
            };
            foreach (KeyValuePair<string, Step[]> entry in cases)
            {
                for (int f = 0; f < entry.Value.Length; ++f)
                {
                    Step step = entry.Value[f];
                    string letters = step.before;
                    int colon = letters.IndexOf(':');
                    string action = colon >= 0 ? letters.Substring(0, colon) : letters;
                    if (action == "suspend" || action == "resume")
                    {
                        if (action == "suspend")
                            c.Suspend();
                        else
                            c.Resume();
                        letters = colon >= 0 ? letters.Substring(colon + 1) : "";
                    }
                    Type(letters);
                    yield return 1;
                    string got = Answers(c, right);
                    Assert.Equal(step.answers, got, entry.Key + ", frame " + (f + 1));
                    Assert.Equal(got, Answers(c, right), entry.Key + ", frame " + (f + 1) + ": asked twice in one frame");
                }
                Assert.False(c.inputBlocked, entry.Key + ": ends live");
                yield return 1;
            }
            Assert.True(!c.IsSuspended, "resumed");
            End(c);
        }

        // A cabinet installed while its session is paused: its controller, suspended before its first
        // frame, stays blocked through its start until the session resumes, then waits the ten frames.
        [CorvaTest]
        public static IEnumerator AControllerSuspendedBeforeItStartsStaysSuspendedUntilItsResume()
        {
            Begin();
            iCadeController c = new GameObject("Installed while paused").AddComponent<iCadeController>();
            c.Suspend();
            Type("d");
            int right = (int)iCadeButton.Right;
            for (int f = 0; f < kLiveFrames + 4; ++f)
            {
                yield return 1;
                Assert.Equal("---", Answers(c, right), "suspended before its start, frame " + (f + 1));
            }
            Assert.True(c.IsSuspended, "still suspended after its start");
            c.Resume();
            for (int f = 0; f < 9; ++f)
            {
                yield return 1;
                Assert.Equal("---", Answers(c, right), "blocked after the resume, frame " + (f + 1));
            }
            yield return 2;
            Assert.Equal("H--", Answers(c, right), "held once the block is over, never a down edge");
            End(c);
        }

        [CorvaTest]
        public static IEnumerator InputsOutsideTheTableAnswerFalseEvenWithEverythingHeld()
        {
            Begin();
            iCadeController[] made = { new GameObject("Cabinet").AddComponent<iCadeController>() };
            yield return kLiveFrames;
            Assert.False(made[0].inputBlocked, "live after its start-up block");
            iCadeController c = made[0];
            Type(kPress);
            yield return 1;
            for (int input = 0; input < 12; ++input)
                Assert.Equal("HD-", Answers(c, input), "input " + input + " held and just down");
            foreach (int outside in new[] { -1, -12, 12, 13, int.MinValue, int.MaxValue })
                Assert.Equal("---", Answers(c, outside), "input " + outside);
            Assert.Equal(48, Marshal.SizeOf(typeof(iCadeState)), "the table crosses as twelve words");
            Assert.True(c.current.ToString().Contains("True"), "the state's text shows its flags: " + c.current);
            End(c);
        }

        [CorvaTest]
        public static IEnumerator OffThePhoneTheSnapshotStaysReleasedAndNothingAnswers()
        {
            Begin();
            iCadeController[] made = { new GameObject("Cabinet").AddComponent<iCadeController>() };
            yield return kLiveFrames;
            Assert.False(made[0].inputBlocked, "live after its start-up block");
            iCadeController c = made[0];
            NativeBinding.SetPlatformForTests(1);
            Type("w");
            yield return 1;
            Assert.Equal("---", Answers(c, 0), "the binding reached no native");
            NativeBinding.SetPlatformForTests(NativeBinding.PhonePlayer);
            End(c);
        }

        static int s_FirstRuns, s_SecondRuns;

        [CorvaTest]
        public static IEnumerator AnActionMapperRunsTheEarliestEntryWhoseInputWentDownOnceAFrame()
        {
            Begin();
            iCadeActionMapper[] made = { new GameObject("Mapper").AddComponent<iCadeActionMapper>() };
            yield return kLiveFrames;
            Assert.False(made[0].inputBlocked, "live after its start-up block");
            iCadeActionMapper mapper = made[0];
            s_FirstRuns = s_SecondRuns = 0;
            Action first = delegate { ++s_FirstRuns; };
            Action second = delegate { ++s_SecondRuns; };
            // Two entries on one input: the earlier fires alone.
            mapper.entries = new[] {
                new iCadeActionEntry { action = null, button = iCadeButton.Right },
                new iCadeActionEntry { action = first, button = iCadeButton.Right },
                new iCadeActionEntry { action = second, button = iCadeButton.Right } };
            Type("d");
            yield return 1;
            yield return 1;
            Assert.Equal(1, s_FirstRuns, "the earlier entry, once for one press");
            Assert.Equal(0, s_SecondRuns, "never the later one");
            Type("c");
            yield return 1;
            // Two inputs down in one frame: the earlier entry's; the later edge is lost.
            s_FirstRuns = s_SecondRuns = 0;
            mapper.entries = new[] {
                new iCadeActionEntry { action = first, button = iCadeButton.Up },
                new iCadeActionEntry { action = second, button = iCadeButton.Left } };
            Type("wa");
            yield return 1;
            yield return 1;
            Assert.Equal(1, s_FirstRuns, "up's entry comes first");
            Assert.Equal(0, s_SecondRuns, "left's edge went with that frame");
            Type("eq");
            yield return 1;
            // Held mappers do nothing.
            iCadeController.mappersHeld = true;
            Type("w");
            yield return 1;
            Assert.Equal(1, s_FirstRuns, "nothing while the mappers are held");
            iCadeController.mappersHeld = false;
            Type("e");
            mapper.entries = null;
            Type("w");
            yield return 1;
            Assert.Equal(1, s_FirstRuns, "no entries, nothing");
            End(mapper);
        }

        [CorvaTest]
        public static IEnumerator AModalMapperHoldsTheOthersAndStillInvokesItsTarget()
        {
            Begin();
            MapperTarget target = new GameObject("Target").AddComponent<MapperTarget>();
            iCadeMessageMapper[] plain = { new GameObject("Plain").AddComponent<iCadeMessageMapper>() };
            yield return kLiveFrames;
            Assert.False(plain[0].inputBlocked, "live after its start-up block");
            plain[0].target = target;
            plain[0].entries = new[] { new iCadeMessageEntry { methodName = "First", button = iCadeButton.ButtonA } };
            Type("y");
            yield return 3;
            Type("t");
            Assert.Equal("First", string.Join(",", target.calls.ToArray()), "the plain mapper invokes its method by name");
            iCadeModalMessageMapper[] modal = { new GameObject("Modal").AddComponent<iCadeModalMessageMapper>() };
            yield return kLiveFrames;
            Assert.False(modal[0].inputBlocked, "live after its start-up block");
            Assert.True(iCadeController.mappersHeld, "an enabled modal mapper holds the others");
            modal[0].target = target;
            modal[0].entries = new[] { new iCadeModalMessageEntry { methodName = "Second", button = iCadeButton.ButtonA } };
            Type("y");
            yield return 3;
            Type("t");
            Assert.Equal("First,Second", string.Join(",", target.calls.ToArray()), "only the modal mapper answered");
            modal[0].enabled = false;
            Assert.False(iCadeController.mappersHeld, "disabling it releases them");
            // A destroyed target: nothing, and nothing raised.
            CorvaEngine.Object.Destroy(target);
            yield return 1;
            Type("y");
            yield return 3;
            Type("t");
            Assert.Equal(2, target.calls.Count, "no call reached the destroyed target");
            End(plain[0], modal[0]);
        }
    }
}
