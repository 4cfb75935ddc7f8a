// A game's session as its tests make it: the ROM folder filled from the game's session test program's
// images, sessions on a screen quad with the game's material, and the wait for a session's start.
using System.Collections;
using System.Collections.Generic;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public class SessionUnderTest<T> where T : EmuGameBase
    {
        readonly string m_Game;
        readonly string[] m_Files;
        readonly string m_Source;
        readonly string m_Shader;

        // The game's name (its ROM folder's), its images and the environment variable naming the folder
        // they are in; the screen's shader (the game's one-texture shader when none is given).
        public SessionUnderTest(string game, string[] files, string source, string shader = null)
        {
            m_Game = game;
            m_Files = files;
            m_Source = source;
            m_Shader = shader;
        }

        // The game's name, which its entry points' names begin with.
        public string Game
        {
            get { return m_Game; }
        }

        public string RomFolder
        {
            get { return GameSessionFixture.RomFolder(m_Game); }
        }

        public void InstallRoms()
        {
            GameSessionFixture.InstallRoms(m_Game, m_Files, m_Source);
        }

        public void RemoveRoms()
        {
            GameSessionFixture.RemoveRoms(m_Game);
        }

        public T MakeSession(Vector2[] uv = null)
        {
            return GameSessionFixture.MakeSession<T>(m_Game, uv, m_Shader);
        }

        public IEnumerator Started(EmuGameBase session)
        {
            return GameSessionFixture.Started(session);
        }

        // Each case's image (file, a length its loader refuses) missing, empty and of that length: the
        // session idles, its popup goes and the log names the file. With `goodFirst` a session with
        // every image runs before each, so that the machine holds them all; `idled` checks more of each
        // idle session, given what it lacks, before it goes.
        public IEnumerator MissingOrRefusedImages(object[,] cases, bool goodFirst = false,
                                                  System.Action<T, string> idled = null)
        {
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                string name = (string)cases[c, 0];
                foreach (int length in new[] { -1, 0, (int)cases[c, 1] })
                {
                    InstallRoms();
                    if (goodFirst)
                    {
                        T good = MakeSession();
                        yield return Started(good);
                        Assert.True(good.machineReady, "the good session runs");
                        CorvaEngine.Object.DestroyImmediate(good.gameObject);
                    }
                    if (length < 0)
                        File.Delete(RomFolder + "/" + name);
                    else
                        File.WriteAllBytes(RomFolder + "/" + name, new byte[length]);
                    Native.ClearCapturedLog();
                    T session = MakeSession();
                    yield return Started(session);
                    string what = (length < 0 ? "no " : "a " + length + "-byte ") + name;
                    Assert.False(session.machineReady, what + ": the session idles");
                    Assert.True(session.loadingOverlay == null, what + ": the popup goes");
                    Assert.True(SessionFixture.LogContains(name), what + ": the log names the file");
                    if (idled != null)
                        idled(session, what);
                    CorvaEngine.Object.DestroyImmediate(session.gameObject);
                }
            }
        }

        // Leaving the scene: a session left in attract mode for `frames(3)` of the program reports
        // nothing; one whose game is started and followed (`running`) for `frames(4)` reports it once,
        // with `score`, when it is destroyed. `reports` is what the session has reported.
        public IEnumerator DestroyingReportsAGameOnceAndAttractModeNot(System.Func<T, List<int>> reports,
                                                                       System.Func<T, bool> running,
                                                                       System.Func<int, IEnumerator> frames, int score)
        {
            InstallRoms();
            T idle = MakeSession();
            yield return Started(idle);
            yield return frames(3);
            List<int> idleReports = reports(idle);
            CorvaEngine.Object.DestroyImmediate(idle.gameObject);
            Assert.Equal(0, idleReports.Count, "no game, no report");

            T session = MakeSession();
            yield return Started(session);
            session.PressStart();
            yield return frames(4);
            Assert.True(running(session), "the game is followed");
            List<int> gameReports = reports(session);
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            Assert.Equal(1, gameReports.Count, "the end of the session reports once");
            Assert.Equal(score, gameReports[0], "the score in RAM");
        }
    }
}
