// What the tests of the game sessions share: the ROM folder a game's session reads, filled with its
// session test program's images from the folder the build wrote them to; a session on a quad-like
// screen with a material of its own; and the wait for its start (the loading overlay gone).
using System.Collections;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public static class GameSessionFixture
    {
        // The quad's texture coordinates, corner by corner: the whole texture.
        public static readonly Vector2[] QuadUv = { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };

        public static string RomFolder(string game)
        {
            return Path.GetDirectoryName(Application.persistentDataPath) + "/Roms/" + game;
        }

        // The images named `files` from the folder in the environment variable `source`, in a fresh folder.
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

        // A shader showing one texture, named after the game.
        public static string ScreenShader(string game)
        {
            return @"Shader ""Tests/" + game + @"Screen"" {
    Properties { _MainTex (""Base"", 2D) = ""white"" {} }
    SubShader { Pass { SetTexture [_MainTex] { combine texture } } }
}";
        }

        // The session on a two-triangle quad with the texture coordinates `uv` (the whole texture when
        // none are given) and a material of the shader's (the game's one-texture shader when none is
        // given); its services off.
        public static T MakeSession<T>(string game, Vector2[] uv = null, string shader = null) where T : EmuGameBase
        {
            SessionFixture.EnsureScene();
            GameObject screen = new GameObject(game + "Screen");
            screen.AddComponent("MeshRenderer");
            MeshFilter filter = screen.AddComponent("MeshFilter") as MeshFilter;
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-1, -1, 0), new Vector3(1, -1, 0), new Vector3(-1, 1, 0), new Vector3(1, 1, 0) };
            mesh.uv = uv ?? QuadUv;
            mesh.triangles = new int[] { 0, 2, 1, 1, 2, 3 };
            filter.sharedMesh = mesh;
            screen.GetComponent<Renderer>().material = Native.MakeMaterial(shader ?? ScreenShader(game));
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
    }
}
