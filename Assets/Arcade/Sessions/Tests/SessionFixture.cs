// What the session tests share: a main camera, the menu registry in the resources with its popup,
// an Ostrak session on a quad-like object with a material, the test program's ROM folder copied to
// where the session reads it, and the machine's RAM read through its entry point.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SessionTests
{
    // The Ostrak session with what it reports recorded, and its machine steps counted.
    public class RecordingOstrak : Ostrak
    {
        public readonly List<int> reports = new List<int>();
        public readonly List<int> reportTicks = new List<int>();
        public int framesRun;

        public override void ReportPlayStatistics(int score)
        {
            reports.Add(score);
            reportTicks.Add(SessionFixture.Ticks());
            base.ReportPlayStatistics(score);
        }

        public override void RunFrame()
        {
            ++framesRun;
            base.RunFrame();
        }
    }

    public static class SessionFixture
    {
        [DllImport("__Internal")] static extern void Ostrak_ReadMemBlock(byte[] output, int address, int length);
        [DllImport("__Internal")] public static extern void Ostrak_GetHighScoreTable(byte[] output);

        // The test program's working state (OstrakSessionProgram.asm).
        public const int FramesAddress = 0xE010;
        public const int TicksAddress = 0xE011;
        public const int GameActiveAddress = 0xE624;
        public const int ScoreAddress = 0xE64D;

        const string kShader = @"Shader ""Tests/Screen"" {
    Properties { _MainTex (""Base"", 2D) = ""white"" {} }
    SubShader { Pass { SetTexture [_MainTex] { combine texture } } }
}";

        static GameObject s_Camera;
        static GameObject s_Registry;

        public static string RomSource
        {
            get { return Environment.GetEnvironmentVariable("CORVA_OSTRAK_SESSION_ROMS"); }
        }

        public static string RomFolder
        {
            get { return Path.GetDirectoryName(Application.persistentDataPath) + "/Roms/Ostrak"; }
        }

        public static void InstallRoms()
        {
            RemoveRoms();
            Directory.CreateDirectory(RomFolder);
            foreach (string name in new string[] { "program.bin", "tiles.bin", "sprites.bin" })
                File.Copy(RomSource + "/" + name, RomFolder + "/" + name);
        }

        public static void RemoveRoms()
        {
            if (Directory.Exists(RomFolder))
                Directory.Delete(RomFolder, true);
        }

        public static void EnsureScene()
        {
            if (s_Camera == null)
            {
                s_Camera = new GameObject("Main Camera");
                s_Camera.AddComponent(typeof(Camera));
                s_Camera.tag = "MainCamera";
            }
            ReleaseOrphanedSoundSources();
            if (s_Registry == null)
            {
                s_Registry = new GameObject("MenuPrefabRegistry");
                MenuPrefabRegistry registry = s_Registry.AddComponent<MenuPrefabRegistry>();
                registry.popupPrefab = new GameObject("LoadingPopup");
                Native.AddResource("MenuPrefabRegistry", s_Registry);
            }
        }

        // A session's sound bank puts its 64 sources under the main camera, which a scene change takes
        // in the application; this camera stays for the whole run, so the sources of the sessions the
        // tests destroyed would stay too, each mixed in every block of the rest of the run. Those no
        // live session's bank holds go before the next session is made.
        static void ReleaseOrphanedSoundSources()
        {
            var held = new HashSet<AudioSource>();
            foreach (CorvaEngine.Object found in CorvaEngine.Object.FindObjectsOfType(typeof(EmuGameBase)))
            {
                SoundBank bank = ((EmuGameBase)found).soundBank;
                if (bank != null && bank.sources != null)
                    foreach (AudioSource source in bank.sources)
                        if (source != null)
                            held.Add(source);
            }
            foreach (CorvaEngine.Object found in CorvaEngine.Object.FindObjectsOfType(typeof(AudioSource)))
            {
                AudioSource source = (AudioSource)found;
                if (source.transform.parent == s_Camera.transform && !held.Contains(source))
                    CorvaEngine.Object.DestroyImmediate(source.gameObject);
            }
        }

        // The live ticket tracker: the high scores are kept only with one.
        public static void EnsureTracker()
        {
            if (TicketTracker.instance == null)
                new GameObject("TicketTracker").AddComponent<TicketTracker>();
        }

        public static T MakeSession<T>() where T : Ostrak
        {
            EnsureScene();
            GameObject screen = new GameObject("OstrakScreen");
            screen.AddComponent("MeshRenderer");
            screen.GetComponent<Renderer>().material = Native.MakeMaterial(kShader);
            T session = screen.AddComponent<T>();
            session.gameKey = "Ostrak";
            return session;
        }

        public static void End(Ostrak session)
        {
            if (session != null)
                CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        public static byte ReadByte(int address)
        {
            byte[] one = new byte[1];
            Ostrak_ReadMemBlock(one, address, 1);
            return one[0];
        }

        public static int Ticks()
        {
            byte[] two = new byte[2];
            Ostrak_ReadMemBlock(two, TicksAddress, 2);
            return two[0] | two[1] << 8;
        }

        public static int Score()
        {
            byte[] digits = new byte[7];
            Ostrak_ReadMemBlock(digits, ScoreAddress, 7);
            int score = 0;
            for (int i = 0; i < 7; ++i)
                score = score * 10 + digits[i];
            return score;
        }

        // The machine's three rows as scores.
        public static int[] TableScores()
        {
            byte[] table = new byte[21];
            Ostrak_GetHighScoreTable(table);
            int[] scores = new int[3];
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 7; ++k)
                    scores[r] = scores[r] * 10 + table[r * 7 + k];
            return scores;
        }

        public static bool LogContains(string text)
        {
            return CapturedLog.Contains(text);
        }
    }
}
