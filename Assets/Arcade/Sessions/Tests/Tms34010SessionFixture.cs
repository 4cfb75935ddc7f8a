// What the tests of the two TMS34010 sessions (Trovel, Brixom) share besides GameSessionFixture: waits
// on the program's frame counter (the RAM long at byte 0) read through the machine's memory-block
// entry point, and the checks both games make of their sessions, each with its own values.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public static class Tms34010SessionFixture
    {
        public delegate void MemoryRead(byte[] output, int address, int length);

        // The program's schedule repeats every 128 frames of its counter.
        public const int Period = 128;
        const int kCounterAddress = 0;

        public static int Counter(MemoryRead read)
        {
            byte[] b = new byte[4];
            read(b, kCounterAddress, 4);
            return b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24;
        }

        public static int ReadByte(MemoryRead read, int address)
        {
            byte[] b = new byte[1];
            read(b, address, 1);
            return b[0];
        }

        // Engine frames until the program's counter has moved by `frames` from `from`.
        public static IEnumerator UntilCounter(MemoryRead read, int from, int frames)
        {
            for (int wait = 0; wait < 10 * frames && Counter(read) - from < frames; ++wait)
                yield return null;
        }

        // Engine frames until the counter's phase is `phase`.
        public static IEnumerator UntilPhase(MemoryRead read, int phase)
        {
            for (int wait = 0; wait < 20 * Period && (Counter(read) & (Period - 1)) != phase; ++wait)
                yield return null;
        }
    }

    // A TMS34010 game's session under test with its machine's memory read: the program's counter and
    // game byte, the waits on them, and the checks the two games make alike.
    public class Tms34010Session<T> where T : EmuGameBase
    {
        readonly SessionUnderTest<T> m_Game;
        readonly Tms34010SessionFixture.MemoryRead m_Read;
        readonly int m_GameAddress;
        readonly Func<T, List<int>> m_Reports;
        readonly Func<T, bool> m_Running;

        // The game under test, its memory read, the address of its game byte, the scores a recording
        // session was reported and whether a session follows a game.
        public Tms34010Session(SessionUnderTest<T> game, Tms34010SessionFixture.MemoryRead read, int gameAddress,
                               Func<T, List<int>> reports, Func<T, bool> running)
        {
            m_Game = game;
            m_Read = read;
            m_GameAddress = gameAddress;
            m_Reports = reports;
            m_Running = running;
        }

        public int Counter()
        {
            return Tms34010SessionFixture.Counter(m_Read);
        }

        // Two coins into a running session, each pressing start once (`starts` counts the presses) and
        // running `frames` frames of the program, `what` saying which.
        public void TwoCoinsPressStart(T session, System.Func<T, int> starts, int frames, string what)
        {
            for (int k = 1; k <= 2; ++k)
            {
                int before = Counter();
                session.AddCoin();
                Assert.Equal(k, starts(session), "coin " + k + " pressed start");
                Assert.Equal(before + frames, Counter(), "coin " + k + " ran " + what);
            }
        }

        public int GameByte()
        {
            return Tms34010SessionFixture.ReadByte(m_Read, m_GameAddress);
        }

        public IEnumerator UntilCounter(int from, int frames)
        {
            return Tms34010SessionFixture.UntilCounter(m_Read, from, frames);
        }

        public IEnumerator UntilPhase(int phase)
        {
            return Tms34010SessionFixture.UntilPhase(m_Read, phase);
        }

        // The watch over one whole period of the program: the game is followed from a frame whose game
        // byte `starts` it and reported once, in the first frame whose byte `ends` it, with `score`
        // from RAM; `bytes` the game bytes the period goes through, `reportedWhen` and `scoreFrom` what
        // the report's frame and score mean.
        public IEnumerator WatchOnePeriod(Func<int, bool> starts, Func<int, bool> ends, string bytes, string reportedWhen,
                                          int score, string scoreFrom)
        {
            m_Game.InstallRoms();
            T session = m_Game.MakeSession();
            List<int> reports = m_Reports(session);
            yield return m_Game.Started(session);
            Assert.True(session.machineReady, "the session program starts the machine");
            yield return UntilPhase(Tms34010SessionFixture.Period - 8);
            // (game byte, followed, reports) per machine frame; the expected ones from the watch's rule.
            List<string> trace = new List<string>();
            List<int> values = new List<int>();
            bool followed = m_Running(session);
            int before = reports.Count;
            int expectedReports = 0, reportFrame = -1, endFrame = -1;
            for (int f = 0; f < Tms34010SessionFixture.Period; ++f)
            {
                yield return UntilCounter(Counter(), 1);
                int v = GameByte();
                if (values.Count == 0 || values[values.Count - 1] != v)
                    values.Add(v);
                if (!followed && starts(v))
                    followed = true;
                else if (followed && ends(v))
                {
                    followed = false;
                    ++expectedReports;
                    if (endFrame < 0)
                        endFrame = f;
                }
                trace.Add(v + "/" + (m_Running(session) ? 1 : 0) + "/" + reports.Count);
                Assert.Equal(followed, m_Running(session), "followed, frame " + f + ": " + string.Join(" ", trace.ToArray()));
                Assert.Equal(expectedReports, reports.Count - before, "reports, frame " + f + ": " + string.Join(" ", trace.ToArray()));
                if (reports.Count > before && reportFrame < 0)
                    reportFrame = f;
            }
            Assert.Equal(bytes, string.Join(" ", values.ConvertAll(x => x.ToString()).ToArray()), "the program's game bytes");
            Assert.Equal(endFrame, reportFrame, reportedWhen);
            Assert.Equal(1, reports.Count - before, "once");
            Assert.Equal(score, reports[before], scoreFrom);
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        // Leaving the scene at each case's phase (phase, in a game, reports at destruction): during a
        // game the score in RAM, `score`, is reported once; in attract mode nothing is.
        public IEnumerator DestroyAtPhases(object[,] cases, int score)
        {
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                m_Game.InstallRoms();
                T session = m_Game.MakeSession();
                List<int> reports = m_Reports(session);
                yield return m_Game.Started(session);
                yield return UntilPhase((int)cases[c, 0]);
                yield return UntilCounter(Counter(), 1);
                Assert.Equal((bool)cases[c, 1], m_Running(session), "followed at phase " + cases[c, 0] + " (counter " + Counter() + ", game byte " + GameByte() + ")");
                int before = reports.Count;
                CorvaEngine.Object.DestroyImmediate(session.gameObject);
                Assert.Equal((int)cases[c, 2], reports.Count - before, "reports at destruction, phase " + cases[c, 0]);
                if ((int)cases[c, 2] == 1)
                    Assert.Equal(score, reports[reports.Count - 1], "the score in RAM");
            }
        }

        // The base layout through the machine: `entries` records of 7 bytes. Each case (score written,
        // name, score read back) goes in a record of a table of descending scores; the first score's
        // three low bytes, little-endian, are `firstBytes` (`firstBytesText` says why).
        public IEnumerator HighScoreTableOfBaseRecords(int entries, object[,] cases, int[] firstBytes, string firstBytesText)
        {
            m_Game.InstallRoms();
            T session = m_Game.MakeSession();
            yield return m_Game.Started(session);
            Assert.True(session.machineReady, "the machine runs");
            Assert.Equal(entries, session.highScoreEntryCount, entries + " entries");
            Assert.Equal(7, session.highScoreEntrySize, "of the base's 7 bytes");
            Assert.Equal(7 * entries, session.GetHighScoreTable().Length, 7 * entries + " bytes");
            byte[] table = new byte[7 * entries];
            for (int i = 0; i < entries; ++i)
                session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, "AAA", (uint)(1000 - i)), i, table);
            for (int c = 0; c < cases.GetLength(0); ++c)
                session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, (string)cases[c, 1], (uint)cases[c, 0]), c, table);
            Assert.Equal(firstBytes[0], table[0], firstBytesText);
            Assert.Equal(firstBytes[1], table[1], "second byte");
            Assert.Equal(firstBytes[2], table[2], "third byte");
            Assert.Equal((byte)'A', table[4], "the name after the score");
            session.SetHighScoreTable(table);
            byte[] back = session.GetHighScoreTable();
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                HighScores.HighScoreEntry e = session.DecodeHighScoreEntry(c, back);
                Assert.Equal((uint)cases[c, 2], e.score, "score of record " + c);
                Assert.Equal(((string)cases[c, 1]).PadRight(3), e.name, "name of record " + c);
            }
            Assert.Equal(1000u - (uint)(entries - 1), session.DecodeHighScoreEntry(entries - 1, back).score,
                         "the last of the " + entries + " records");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        // The 512 x 512 screen texture on the quad, each vertex's texture coordinates `uv` of the quad's
        // own; the one-frame control bits under `maskBits` are `mask` (`maskText` says which).
        public IEnumerator ScreenOnTheQuad(Func<Vector2, Vector2> uv, int mask, int maskBits, string maskText)
        {
            m_Game.InstallRoms();
            T session = m_Game.MakeSession();
            yield return m_Game.Started(session);
            Assert.True(session.screenTexture != null, "the screen texture");
            Assert.Equal(512, session.screenTexture.width, "512 wide");
            Assert.Equal(512, session.screenTexture.height, "512 high");
            Assert.True(session.GetComponent<Renderer>().material.mainTexture == session.screenTexture, "the main texture");
            Vector2[] shown = session.GetComponent<MeshFilter>().mesh.uv;
            for (int k = 0; k < 4; ++k)
            {
                Vector2 expected = uv(GameSessionFixture.QuadUv[k]);
                Assert.Equal(expected.x, shown[k].x, "u of vertex " + k);
                Assert.Equal(expected.y, shown[k].y, "v of vertex " + k);
            }
            Assert.Equal(mask, session.oneShotControlMask & maskBits, maskText);
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        // A missing or refused image idles the session and names the file; the processor is never
        // started after it (the images of the session before are still loaded, so starting it would
        // work): the memory read is refused for want of a processor. Cases: (file, a length its loader
        // refuses: past its area).
        public IEnumerator MissingOrRefusedImages(object[,] cases)
        {
            return m_Game.MissingOrRefusedImages(cases, true, (session, what) =>
            {
                Assert.True(SessionFixture.LogContains(m_Game.Game + "_SkipStartup: refused, there is no processor"),
                            what + ": the start-up skip ran without a processor");
                Native.ClearCapturedLog();
                GameByte();
                Assert.True(SessionFixture.LogContains(m_Game.Game + "_ReadMemBlock: refused, there is no processor"),
                            what + ": the processor was not started");
            });
        }
    }
}
