// A game's session as its tests make it: the ROM folder filled from the game's session test program's
// images, sessions on a screen quad with the game's material, and the wait for a session's start.
using System.Collections;
using CorvaEngine;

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
    }
}
