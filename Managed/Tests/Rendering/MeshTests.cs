// Mesh data from C#: Clear keeps the vertex channels, and each refusal of the native checks is
// logged with its message and leaves the mesh as it was.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests.ApplicationTests;

namespace CorvaTests.RenderingTests
{
    public static class MeshTests
    {
        static Vector3[] Points(int count)
        {
            Vector3[] points = new Vector3[count];
            for (int i = 0; i < count; ++i)
                points[i] = new Vector3(i, 2 * i, -i);
            return points;
        }

        // Three vertices with normals, uv and colours, one triangle.
        static Mesh Triangle(string name)
        {
            Mesh mesh = new Mesh();
            mesh.name = name;
            mesh.vertices = Points(3);
            mesh.normals = new Vector3[] { new Vector3(0, 0, 1), new Vector3(0, 0, 1), new Vector3(0, 0, 1) };
            mesh.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1) };
            mesh.colors32 = new Color32[] { new Color32(1, 2, 3, 4), new Color32(5, 6, 7, 8), new Color32(9, 10, 11, 12) };
            mesh.triangles = new int[] { 0, 1, 2 };
            return mesh;
        }

        static void ExpectOnlyError(string expected, string what)
        {
            List<string> errors = CapturedLog.Entries();
            Assert.Equal(1, errors.Count, what + ": one entry logged (" + string.Join(" | ", errors.ToArray()) + ")");
            Assert.Equal(expected, errors[0], what);
        }

        [CorvaTest]
        public static void ClearThenVerticesOfAnotherLengthKeepTheChannels()
        {
            Mesh mesh = Triangle("Cleared");
            mesh.Clear();
            Assert.Equal(0, mesh.vertexCount, "no vertices after Clear");
            Assert.Equal(0, mesh.triangles.Length, "no indices after Clear");
            CapturedLog.Clear();
            mesh.vertices = Points(5);
            Assert.Equal(0, CapturedLog.Entries().Count, "five vertices are accepted without a message");
            Assert.Equal(5, mesh.vertexCount, "vertex count");
            Assert.Equal(5, mesh.normals.Length, "the normal channel is still there, one per new vertex");
            Assert.Equal(5, mesh.uv.Length, "the uv channel too");
            Assert.Equal(5, mesh.colors32.Length, "and the colours");
            Assert.Equal(0, mesh.uv2.Length, "a channel the mesh never had stays absent");
            Assert.Equal(new Vector3(4, 8, -4), mesh.vertices[4], "positions are the new ones");
        }

        [CorvaTest]
        public static void TheSecondCoordinatePairIsTheSecondUvChannel()
        {
            Mesh mesh = Triangle("Second uv");
            Vector2[] second = { new Vector2(0.25f, 0.5f), new Vector2(0.75f, 1), new Vector2(2, -1) };
            mesh.uv1 = second;
            Assert.Equal(second[2], mesh.uv2[2], "uv1 writes uv2");
            mesh.uv2 = new Vector2[] { new Vector2(9, 9), new Vector2(8, 8), new Vector2(7, 7) };
            Assert.Equal(new Vector2(7, 7), mesh.uv1[2], "and reads it");
            Assert.Equal(new Vector2(0, 1), mesh.uv[2], "the first channel is untouched");
        }

        // Each refusal with its message verbatim; the mesh keeps what it had.
        [CorvaTest]
        public static void RefusalsLogTheirMessageAndChangeNothing()
        {
            Vector2[] wrongUv = { new Vector2(0, 0), new Vector2(1, 1) };
            var cases = new[] {
                new { what = "65536 vertices (the native check is at 65536)", act = (Action<Mesh>)(m => m.vertices = Points(65536)),
                      message = "Mesh.vertices is too large. A mesh may not have more than 65000 vertices." },
                new { what = "fewer vertices than the triangles use", act = (Action<Mesh>)(m => m.vertices = Points(2)),
                      message = "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array." },
                new { what = "a uv array of the wrong length", act = (Action<Mesh>)(m => m.uv = wrongUv),
                      message = "Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
                new { what = "a uv2 array of the wrong length", act = (Action<Mesh>)(m => m.uv2 = wrongUv),
                      message = "Mesh.uv2 is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
                new { what = "normals of the wrong length", act = (Action<Mesh>)(m => m.normals = Points(4)),
                      message = "Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
                new { what = "tangents of the wrong length", act = (Action<Mesh>)(m => m.tangents = new Vector4[1]),
                      message = "Mesh.tangents is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
                new { what = "colours of the wrong length", act = (Action<Mesh>)(m => m.colors = new Color[7]),
                      message = "Mesh.colors is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
                new { what = "byte colours of the wrong length", act = (Action<Mesh>)(m => m.colors32 = new Color32[2]),
                      message = "Mesh.colors is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
                new { what = "an index beyond the vertex count", act = (Action<Mesh>)(m => m.triangles = new int[] { 0, 1, 3 }),
                      message = "Failed setting triangles. Some indices are referencing out of bounds vertices." },
                new { what = "a sub-mesh's index beyond the vertex count", act = (Action<Mesh>)(m => m.SetTriangles(new int[] { 2, 1, 7 }, 0)),
                      message = "Failed setting triangles. Some indices are referencing out of bounds vertices." },
                new { what = "a negative sub-mesh count", act = (Action<Mesh>)(m => m.subMeshCount = -1),
                      message = "subMeshCount can't be set to negative value" },
                new { what = "the topology of a sub-mesh out of range", act = (Action<Mesh>)(m => m.GetTopology(1)),
                      message = "Failed getting topology. Submesh index is out of bounds." },
            };
            foreach (var c in cases)
            {
                Mesh mesh = Triangle("Refusing");
                CapturedLog.Clear();
                c.act(mesh);
                ExpectOnlyError(c.message, c.what);
                Assert.Equal(3, mesh.vertexCount, c.what + ": vertex count kept");
                Assert.Equal(3, mesh.uv.Length, c.what + ": uv kept");
                Assert.Equal(3, mesh.normals.Length, c.what + ": normals kept");
                Assert.Equal(3, mesh.triangles.Length, c.what + ": triangles kept");
                Assert.Equal(1, mesh.subMeshCount, c.what + ": one sub-mesh kept");
            }
        }

        [CorvaTest]
        public static void AnUnreadableMeshRefusesNamingTheMesh()
        {
            var cases = new[] {
                new { act = (Action<Mesh>)(m => { Assert.Equal(0, m.vertices.Length, "no vertices read"); }), message = "Not allowed to access vertices on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => m.vertices = Points(3)), message = "Not allowed to access vertices on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => { Assert.Equal(0, m.normals.Length, "no normals read"); }), message = "Not allowed to access normals on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => m.uv = new Vector2[3]), message = "Not allowed to access uv on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => m.uv2 = new Vector2[3]), message = "Not allowed to access uv2 on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => m.colors = new Color[3]), message = "Not allowed to access colors on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => m.triangles = new int[] { 0, 1, 2 }), message = "Not allowed to access triangles on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => m.RecalculateBounds()), message = "Not allowed to call RecalculateBounds() on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => m.RecalculateNormals()), message = "Not allowed to call RecalculateNormals() on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => m.GetTriangles(0)), message = "Not allowed to call GetTriangles() on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => m.SetTriangles(new int[] { 0, 1, 2 }, 0)), message = "Not allowed to call SetTriangles() on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => m.GetIndices(0)), message = "Not allowed to call GetIndices() on mesh 'Locked'" },
                new { act = (Action<Mesh>)(m => m.SetIndices(new int[] { 0, 1, 2 }, 0, 0)), message = "Not allowed to call SetIndices() on mesh 'Locked'" },
            };
            foreach (var c in cases)
            {
                Mesh mesh = Triangle("Locked");
                Native.SetMeshReadable(mesh, false);
                Assert.False(mesh.isReadable, "the mesh reads as unreadable");
                CapturedLog.Clear();
                c.act(mesh);
                ExpectOnlyError(c.message, c.message);
                Native.SetMeshReadable(mesh, true);
                Assert.Equal(3, mesh.vertexCount, c.message + ": vertex count kept");
                Assert.Equal(3, mesh.triangles.Length, c.message + ": triangles kept");
            }
        }

        // A null array removes a channel or empties the indices, as an empty one does; nothing else
        // is touched and nothing is logged.
        [CorvaTest]
        public static void NullArraysRemoveTheChannel()
        {
            Mesh mesh = Triangle("Nulls");
            CapturedLog.Clear();
            mesh.normals = null;
            mesh.uv = null;
            Assert.Equal(0, CapturedLog.Entries().Count, "nothing logged");
            Assert.Equal(0, mesh.normals.Length, "normals removed");
            Assert.Equal(0, mesh.uv.Length, "uv removed");
            Assert.Equal(3, mesh.colors32.Length, "colours kept");
            Assert.Equal(3, mesh.vertexCount, "vertices kept");
            mesh.triangles = null;
            Assert.Equal(0, mesh.triangles.Length, "triangles emptied");
            mesh.vertices = null;
            Assert.Equal(0, mesh.vertexCount, "with no triangles left, null vertices empty the mesh");
        }
    }
}
