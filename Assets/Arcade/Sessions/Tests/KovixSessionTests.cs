// The Kovix session in the engine on the real machine core running its test ROM set: the finished-game
// watch through the machine's RAM (written through its entry point), the end of a session with a score
// not yet reported, missing and refused images, the layer textures and mirrored coordinates, the
// steering readings, tunes, and the bezel stretch.
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public class RecordingKovix : Kovix
    {
        public readonly List<int> reports = new List<int>();

        public override void ReportPlayStatistics(int score)
        {
            reports.Add(score);
        }
    }

    public static class KovixSessionTests
    {
        [DllImport("__Internal")] static extern void Kovix_ReadMemBlock(byte[] output, int address, int length);
        [DllImport("__Internal")] static extern void Kovix_WriteMem8(byte value, int address);

        const string kShader = @"Shader ""Tests/KovixScreen"" {
    Properties { _Layer0 (""Layer 0"", 2D) = ""white"" {} _Layer1 (""Layer 1"", 2D) = ""white"" {} _Layer2 (""Layer 2"", 2D) = ""white"" {} }
    SubShader { Pass { SetTexture [_Layer0] { combine texture } } }
}";

        static string RomFolder
        {
            get { return Path.GetDirectoryName(Application.persistentDataPath) + "/Roms/Kovix"; }
        }

        static void InstallRoms()
        {
            RemoveRoms();
            Directory.CreateDirectory(RomFolder);
            string source = System.Environment.GetEnvironmentVariable("CORVA_KOVIX_SESSION_ROMS");
            foreach (string name in Kovix.RomFiles)
                File.Copy(source + "/" + name, RomFolder + "/" + name);
        }

        static void RemoveRoms()
        {
            if (Directory.Exists(RomFolder))
                Directory.Delete(RomFolder, true);
        }

        static RecordingKovix MakeSession(Vector2[] uv)
        {
            SessionFixture.EnsureScene();
            GameObject screen = new GameObject("KovixScreen");
            screen.AddComponent("MeshRenderer");
            MeshFilter filter = screen.AddComponent("MeshFilter") as MeshFilter;
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-1, -1, 0), new Vector3(1, -1, 0), new Vector3(-1, 1, 0), new Vector3(1, 1, 0) };
            mesh.uv = uv;
            mesh.triangles = new int[] { 0, 2, 1, 1, 2, 3 };
            filter.sharedMesh = mesh;
            screen.GetComponent<Renderer>().material = Native.MakeMaterial(kShader);
            RecordingKovix session = screen.AddComponent<RecordingKovix>();
            session.servicesEnabled = false;
            return session;
        }

        static void WriteScore(int score)
        {
            Kovix_WriteMem8((byte)(score & 0xFF), 0x0D8C);
            Kovix_WriteMem8((byte)((score >> 8) & 0xFF), 0x0D8D);
            Kovix_WriteMem8((byte)((score >> 16) & 0xFF), 0x0D8E);
        }

        static int ScoreBytes()
        {
            byte[] three = new byte[3];
            Kovix_ReadMemBlock(three, 0x0D8C, 3);
            return three[0] | three[1] << 8 | three[2] << 16;
        }

        static readonly Vector2[] kQuadUv = { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };

        [CorvaTest]
        public static IEnumerator AFinishedGameReportsItsScoreOnceAndClearsIt()
        {
            InstallRoms();
            RecordingKovix session = MakeSession(kQuadUv);
            yield return 4;
            for (int wait = 0; wait < 20 && session.loadingOverlay != null; ++wait)
                yield return null;
            Assert.True(session.machineReady, "the test ROM set starts the machine");
            // (state, score, reports expected, score bytes left)
            int[,] cases = { { 10, 0x012345, 74565, 0 }, { 10, 0, -1, 0 }, { 9, 0x000102, -1, 0x000102 }, { 10, 0xFFFFFF, 16777215, 0 } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                session.reports.Clear();
                Kovix_WriteMem8((byte)cases[c, 0], 0x0E04);
                WriteScore(cases[c, 1]);
                yield return null;
                yield return null;
                string what = "state " + cases[c, 0] + ", score " + cases[c, 1];
                if (cases[c, 2] < 0)
                    Assert.Equal(0, session.reports.Count, what + ": nothing reported");
                else
                {
                    Assert.Equal(1, session.reports.Count, what + ": reported once over two frames");
                    Assert.Equal(cases[c, 2], session.reports[0], what + ": the reported score");
                }
                Assert.Equal(cases[c, 3], ScoreBytes(), what + ": the score bytes left");
                Kovix_WriteMem8(0, 0x0E04);
                WriteScore(0);
            }
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator LeavingTheSceneReportsAScoreNotYetReported()
        {
            InstallRoms();
            RecordingKovix session = MakeSession(kQuadUv);
            yield return 4;
            for (int wait = 0; wait < 20 && session.loadingOverlay != null; ++wait)
                yield return null;
            Assert.True(session.machineReady, "the machine runs");
            Kovix_WriteMem8(3, 0x0E04);
            WriteScore(1234);
            yield return null;
            Assert.Equal(0, session.reports.Count, "a game in play reports nothing");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            Assert.Equal(1, session.reports.Count, "the end of the session reports once");
            Assert.Equal(1234, session.reports[0], "the score in RAM");
        }

        [CorvaTest]
        public static IEnumerator TheLayersGetTexturesOfTheirOwnAndTheCoordinatesAreMirrored()
        {
            InstallRoms();
            RecordingKovix session = MakeSession(kQuadUv);
            yield return 4;
            for (int wait = 0; wait < 20 && session.loadingOverlay != null; ++wait)
                yield return null;
            Material material = session.GetComponent<Renderer>().material;
            for (int i = 0; i < 3; ++i)
            {
                Assert.True(session.layerTextures[i] != null, "layer " + i + " has its texture");
                Assert.Equal(512, session.layerTextures[i].width, "layer " + i + " width");
                Assert.True(material.GetTexture("_Layer" + i) == session.layerTextures[i], "layer " + i + " is on the material");
            }
            Assert.True(session.layerTextures[0] != session.layerTextures[1], "the layers are separate textures");
            Vector2[] uv = session.GetComponent<MeshFilter>().mesh.uv;
            float[] expected = { 383f / 512f, 0f, 383f / 512f, 0f };
            for (int k = 0; k < 4; ++k)
            {
                Assert.True(Mathf.Abs(uv[k].x - expected[k]) < 1e-6f, "u of vertex " + k + ": " + uv[k].x);
                Assert.Equal(kQuadUv[k].y, uv[k].y, "v of vertex " + k + " unchanged");
            }
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFile()
        {
            // The machine takes shorter images (they fill the start of their area), so a refused image is
            // an empty one or one longer than every area of the board (2 MB + 1).
            int[] lengths = { -1, 0, 2 * 1024 * 1024 + 1 };
            foreach (string name in Kovix.RomFiles)
            {
                foreach (int length in lengths)
                {
                    InstallRoms();
                    if (length < 0)
                        File.Delete(RomFolder + "/" + name);
                    else
                        File.WriteAllBytes(RomFolder + "/" + name, new byte[length]);
                    Native.ClearCapturedLog();
                    RecordingKovix session = MakeSession(kQuadUv);
                    yield return 4;
                    for (int wait = 0; wait < 20 && session.loadingOverlay != null; ++wait)
                        yield return null;
                    string what = (length < 0 ? "no " : "a " + length + "-byte ") + name;
                    Assert.False(session.machineReady, what + ": the session idles");
                    Assert.True(session.loadingOverlay == null, what + ": the popup goes");
                    Assert.True(SessionFixture.LogContains(name), what + ": the log names the file");
                    CorvaEngine.Object.DestroyImmediate(session.gameObject);
                }
            }
            RemoveRoms();
        }

        [CorvaTest]
        public static void SteeringReadsLinearlyOrProgressively()
        {
            // (x, progressive, wheel): 0.5 x 2.5 = 1.25 -> 1, 0.2 x 2.5 = 0.5 -> 0 (to the even
            // neighbour), 0.6 x 2.5 = 1.5 -> 2, 16^0.5 = 4, 16^1 = 16.
            object[,] cases = {
                { 0.5f, false, 1 }, { 0.2f, false, 0 }, { 1.0f, false, 2 }, { -1.0f, false, -2 }, { 0.6f, false, 2 },
                { 0.0f, false, 0 }, { 0.5f, true, 4 }, { -0.5f, true, -4 }, { 1.0f, true, 16 }, { 0.0f, true, 0 },
                { 0.01f, true, 1 } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                float x = (float)cases[c, 0];
                bool progressive = (bool)cases[c, 1];
                Assert.Equal((int)cases[c, 2], Kovix.SteeringWheelValue(x, progressive),
                             "x " + x + (progressive ? " progressive" : " linear"));
            }
        }

        [CorvaTest]
        public static void ATuneReplacesTheOneBeforeAndStopAllForgetsIt()
        {
            GameObject holder = new GameObject("KovixTunes");
            Kovix session = holder.AddComponent<Kovix>();
            session.servicesEnabled = false;
            int number, kind;
            // (entry number, entry kind, decoded kind, current tune after)
            int[,] steps = { { 40, 14, 3, 40 }, { 41, 14, 3, 41 }, { 50, 2, 2, 41 }, { 41, 10, 10, 0 },
                             { 42, 14, 3, 42 }, { 0, 16, 16, 0 }, { 43, 14, 3, 43 }, { 43, 15, 15, 0 },
                             { 44, 14, 3, 44 }, { 40, 13, 13, 44 } };
            for (int s = 0; s < steps.GetLength(0); ++s)
            {
                session.DecodePlayedSound(steps[s, 1] << 16 | steps[s, 0], out number, out kind);
                Assert.Equal(steps[s, 0], number, "step " + s + ": the number");
                Assert.Equal(steps[s, 2], kind, "step " + s + ": the kind");
                Assert.Equal(steps[s, 3], session.currentTune, "step " + s + ": the current tune");
            }
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void TheBezelStretchesItsMiddleToTheScreenWidth()
        {
            // A bezel 3 wide (x -1.5 .. 1.5), 2 high, coordinates 0.1 .. 0.9 by 0.2 .. 0.8; h = 2.
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-1.5f, -1, 0), new Vector3(1.5f, -1, 0), new Vector3(-1.5f, 1, 0), new Vector3(1.5f, 1, 0) };
            mesh.uv = new Vector2[] { new Vector2(0.1f, 0.2f), new Vector2(0.9f, 0.2f), new Vector2(0.1f, 0.8f), new Vector2(0.9f, 0.8f) };
            mesh.triangles = new int[] { 0, 2, 1, 1, 2, 3 };
            Kovix.StretchBezel(mesh, 2f);
            Vector3[] v = mesh.vertices;
            Vector2[] uv = mesh.uv;
            Assert.Equal(8, v.Length, "four columns of two vertices");
            float w = 3f;
            float[] columns = { -2f, -2f + 119f / 512f * w, 2f - (w - 787f / 1024f * w), 2f };
            float[] us = { 0.1f, 0.1f + 119f / 512f * 0.8f, 0.1f + 787f / 1024f * 0.8f, 0.9f };
            for (int c = 0; c < 4; ++c)
            {
                for (int r = 0; r < 2; ++r)
                {
                    Vector3 p = v[2 * c + r];
                    Vector2 t = uv[2 * c + r];
                    string what = "column " + c + (r == 0 ? " top" : " bottom");
                    Assert.True(Mathf.Abs(p.x - columns[c]) < 1e-5f, what + " x " + p.x + " against " + columns[c]);
                    Assert.Equal(r == 0 ? 1f : -1f, p.y, what + " y");
                    Assert.Equal(0f, p.z, what + " z");
                    Assert.True(Mathf.Abs(t.x - us[c]) < 1e-5f, what + " u " + t.x);
                    Assert.True(Mathf.Abs(t.y - (r == 0 ? 0.8f : 0.2f)) < 1e-6f, what + " v " + t.y);
                }
            }
            int[] triangles = mesh.triangles;
            Assert.Equal(18, triangles.Length, "three quads");
            // The outer parts keep their width: 119/512 of w on the left, w - 787/1024 w on the right.
            Assert.True(Mathf.Abs((columns[1] - columns[0]) - 119f / 512f * w) < 1e-5f, "left part keeps its width");
        }
    }
}
