// CombineMeshes from C#: the records' matrices applied and everything merged into one sub-mesh,
// and the refusals logged with the mesh names.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests.ApplicationTests;

namespace CorvaTests.RenderingTests
{
    public static class CombineTests
    {
        static Mesh Triangle(string name, Vector3 a, Vector3 b, Vector3 c)
        {
            Mesh mesh = new Mesh();
            mesh.name = name;
            mesh.vertices = new Vector3[] { a, b, c };
            mesh.triangles = new int[] { 0, 1, 2 };
            return mesh;
        }

        static Matrix4x4 Translation(float x, float y, float z)
        {
            Matrix4x4 m = new Matrix4x4();
            m.m00 = 1; m.m11 = 1; m.m22 = 1; m.m33 = 1;
            m.m03 = x; m.m13 = y; m.m23 = z;
            return m;
        }

        static CombineInstance Record(Mesh mesh, int subMesh, Matrix4x4 transform)
        {
            CombineInstance record = new CombineInstance();
            record.meshInstanceID = mesh == null ? 0 : mesh.GetInstanceID();
            record.subMeshIndex = subMesh;
            record.transform = transform;
            return record;
        }

        [CorvaTest]
        public static void RecordsMergeIntoOneSubMeshWithEachMatrixApplied()
        {
            Mesh first = Triangle("First", new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0));
            Mesh second = Triangle("Second", new Vector3(1, 1, 1), new Vector3(2, 1, 1), new Vector3(1, 2, 1));
            // Scale by 2 on x, then move by (0, 0, 5): (x, y, z) -> (2x, y, z + 5).
            Matrix4x4 scaled = Translation(0, 0, 5);
            scaled.m00 = 2;
            // A quarter turn about z: (x, y, z) -> (-y, x, z), then move by (10, 0, 0).
            Matrix4x4 turned = Translation(10, 0, 0);
            turned.m00 = 0; turned.m01 = -1; turned.m10 = 1; turned.m11 = 0;
            Mesh target = new Mesh();
            target.name = "Combined";
            CapturedLog.Clear();
            target.CombineMeshes(new CombineInstance[] { Record(first, 0, scaled), Record(second, 0, turned) });
            Assert.Equal(0, CapturedLog.Entries().Count, "nothing logged");
            Assert.Equal(1, target.subMeshCount, "one sub-mesh");
            Vector3[] expected = {
                new Vector3(0, 0, 5), new Vector3(2, 0, 5), new Vector3(0, 1, 5),
                new Vector3(9, 1, 1), new Vector3(9, 2, 1), new Vector3(8, 1, 1),
            };
            Vector3[] vertices = target.vertices;
            Assert.Equal(expected.Length, vertices.Length, "six vertices");
            for (int i = 0; i < expected.Length; ++i)
                Assert.True(expected[i] == vertices[i], "vertex " + i + ": expected " + expected[i] + ", got " + vertices[i]);
            int[] triangles = target.GetTriangles(0);
            Assert.Equal("0 1 2 3 4 5", string.Join(" ", Array.ConvertAll(triangles, t => t.ToString())), "both triangles, the second's indices moved past the first's vertices");
        }

        [CorvaTest]
        public static void WithoutMergingEachRecordKeepsItsOwnSubMesh()
        {
            Mesh first = Triangle("First", new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0));
            Mesh target = new Mesh();
            target.CombineMeshes(new CombineInstance[] { Record(first, 0, Translation(1, 0, 0)), Record(first, 0, Translation(2, 0, 0)) }, false);
            Assert.Equal(2, target.subMeshCount, "two sub-meshes");
            Assert.Equal("3 4 5", string.Join(" ", Array.ConvertAll(target.GetTriangles(1), t => t.ToString())), "the second record's triangle");
            Assert.True(new Vector3(2, 0, 0) == target.vertices[3], "the matrix still applies: " + target.vertices[3]);
        }

        static void ExpectEntry(string expected, string what)
        {
            List<string> entries = CapturedLog.Entries();
            Assert.True(entries.Contains(expected), what + ": expected \"" + expected + "\" among " + string.Join(" | ", entries.ToArray()));
        }

        [CorvaTest]
        public static void RefusedRecordsAndMeshesAreLogged()
        {
            Mesh source = Triangle("Source", new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0));
            Mesh target = new Mesh();
            target.name = "Target";

            CapturedLog.Clear();
            target.CombineMeshes(new CombineInstance[] { Record(null, 0, Translation(0, 0, 0)), Record(source, 0, Translation(0, 0, 0)) });
            ExpectEntry("Combine mesh instance 0 is null.", "a zero mesh ID");
            Assert.Equal(3, target.vertexCount, "the good record is still combined");

            Mesh gone = Triangle("Gone", new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0));
            CombineInstance goneRecord = Record(gone, 0, Translation(0, 0, 0));
            CorvaEngine.Object.DestroyImmediate(gone);
            CapturedLog.Clear();
            target.CombineMeshes(new CombineInstance[] { Record(source, 0, Translation(0, 0, 0)), goneRecord });
            ExpectEntry("Combine mesh instance 1 is null.", "a destroyed mesh");

            CapturedLog.Clear();
            target.CombineMeshes(new CombineInstance[] { Record(source, 3, Translation(0, 0, 0)) });
            ExpectEntry("Submesh index 3 is invalid for mesh Source.", "a bad sub-mesh index");
            CapturedLog.Clear();
            target.CombineMeshes(new CombineInstance[] { Record(source, -1, Translation(0, 0, 0)) });
            ExpectEntry("Submesh index -1 is invalid for mesh Source.", "a negative sub-mesh index");

            Native.SetMeshReadable(source, false);
            CapturedLog.Clear();
            target.CombineMeshes(new CombineInstance[] { Record(source, 0, Translation(0, 0, 0)) });
            ExpectEntry("Cannot combine mesh that does not allow access: Source", "an unreadable source");
            Native.SetMeshReadable(source, true);

            Native.SetMeshReadable(target, false);
            CapturedLog.Clear();
            target.CombineMeshes(new CombineInstance[] { Record(source, 0, Translation(0, 0, 0)) });
            ExpectEntry("Cannot combine into mesh that does not allow access: Target", "an unreadable target");
        }
    }
}
