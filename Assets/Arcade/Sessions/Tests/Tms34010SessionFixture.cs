// What the tests of the two TMS34010 sessions (Trovel, Brixom) share: the ROM folder with the session
// test program's images, a session on a screen quad, and waits on the program's frame counter (the
// RAM long at byte 0) read through the machine's memory-block entry point.
using System.Collections;
using System.IO;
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

        public static readonly Vector2[] QuadUv = { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };

        public static string RomFolder(string game)
        {
            return Path.GetDirectoryName(Application.persistentDataPath) + "/Roms/" + game;
        }

        // The images named `files` from the folder in the environment variable `source`.
        public static void InstallRoms(string game, string[] files, string source)
        {
            RemoveRoms(game);
            Directory.CreateDirectory(RomFolder(game));
            string from = System.Environment.GetEnvironmentVariable(source);
            foreach (string name in files)
                File.Copy(from + "/" + name, RomFolder(game) + "/" + name);
        }

        public static void RemoveRoms(string game)
        {
            if (Directory.Exists(RomFolder(game)))
                Directory.Delete(RomFolder(game), true);
        }

        public static T MakeSession<T>(string game) where T : EmuGameBase
        {
            SessionFixture.EnsureScene();
            GameObject screen = new GameObject(game + "Screen");
            screen.AddComponent("MeshRenderer");
            MeshFilter filter = screen.AddComponent("MeshFilter") as MeshFilter;
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-1, -1, 0), new Vector3(1, -1, 0), new Vector3(-1, 1, 0), new Vector3(1, 1, 0) };
            mesh.uv = QuadUv;
            mesh.triangles = new int[] { 0, 2, 1, 1, 2, 3 };
            filter.sharedMesh = mesh;
            screen.GetComponent<Renderer>().material = Native.MakeMaterial(@"Shader ""Tests/Tms34010Screen"" {
    Properties { _MainTex (""Base"", 2D) = ""white"" {} }
    SubShader { Pass { SetTexture [_MainTex] { combine texture } } }
}");
            T session = screen.AddComponent<T>();
            session.servicesEnabled = false;
            return session;
        }

        public static IEnumerator Started(EmuGameBase session)
        {
            yield return 4;
            for (int wait = 0; wait < 20 && session.loadingOverlay != null; ++wait)
                yield return null;
        }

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
}
