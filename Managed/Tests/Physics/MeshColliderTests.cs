// The mesh collider from scripts on the physics layer: its mesh reads back (null clears it, a
// destroyed mesh resolves to null), its flags round-trip, and a ray on it gives the hit triangle's
// texture coordinates of both sets, interpolated by the hit's weights and returned whole.
using System;
using System.Collections;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public static class MeshColliderTests
    {
        static readonly MethodInfo s_Calculate = typeof(RaycastHit).GetMethod("CalculateRaycastTexCoord",
                                                                               BindingFlags.NonPublic | BindingFlags.Static);

        static Vector2 Weights(RaycastHit hit)
        {
            return (Vector2)typeof(RaycastHit).GetField("m_UV", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(hit);
        }

        static int Face(RaycastHit hit)
        {
            return (int)typeof(RaycastHit).GetField("m_FaceID", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(hit);
        }

        // The quad y = 0 over x, z in [-1, 1] as two triangles facing up: (0, 2, 1) and (0, 3, 2).
        // The first texture set is ((x + 1) / 4, (z + 1) / 2 + 3), the second (x + 5, 2 z - 7): no
        // two components alike.
        static Mesh Quad()
        {
            Vector3[] corners = { new Vector3(-1, 0, -1), new Vector3(1, 0, -1), new Vector3(1, 0, 1), new Vector3(-1, 0, 1) };
            Vector2[] uv = new Vector2[4], uv2 = new Vector2[4];
            for (int i = 0; i < 4; ++i)
            {
                uv[i] = new Vector2((corners[i].x + 1) / 4, (corners[i].z + 1) / 2 + 3);
                uv2[i] = new Vector2(corners[i].x + 5, 2 * corners[i].z - 7);
            }
            Mesh mesh = new Mesh();
            mesh.vertices = corners;
            mesh.uv = uv;
            mesh.uv2 = uv2;
            mesh.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
            return mesh;
        }

        // "Plane" (4) and "Quad" (5) come with a mesh collider over the filter's mesh.
        [CorvaTest]
        public static void PlanesAndQuadsCollideWithTheirOwnMesh()
        {
            foreach (int shape in new int[] { 4, 5 })
            {
                GameObject made = GameObject.CreatePrimitive(shape);
                MeshCollider collider = made.collider as MeshCollider;
                Assert.True(collider != null, made.name + ": a mesh collider");
                MeshFilter filter = (MeshFilter)made.GetComponent(typeof(MeshFilter));
                Assert.True(ReferenceEquals(collider.sharedMesh, filter.sharedMesh), made.name + ": the filter's mesh");
                CorvaEngine.Object.DestroyImmediate(made);
            }
        }

        [CorvaTest]
        public static void TheMeshAndTheFlagsReadBack()
        {
            Mesh mesh = Quad();
            GameObject holder = new GameObject("mesh collider");
            MeshCollider collider = (MeshCollider)holder.AddComponent(typeof(MeshCollider));
            collider.sharedMesh = mesh;
            Assert.True(ReferenceEquals(collider.sharedMesh, mesh), "the mesh reads back");
            collider.convex = true;
            Assert.True(collider.convex, "convex");
            collider.convex = false;
            Assert.False(collider.convex, "not convex");
            collider.smoothSphereCollisions = true;
            Assert.True(collider.smoothSphereCollisions, "smooth");
            collider.sharedMesh = null;
            Assert.True(collider.sharedMesh == null, "null clears");
            Mesh gone = Quad();
            CorvaEngine.Object.DestroyImmediate(gone);
            collider.sharedMesh = gone;
            Assert.True(collider.sharedMesh == null, "a destroyed mesh resolves to null");
            CorvaEngine.Object.DestroyImmediate(holder);
            CorvaEngine.Object.DestroyImmediate(mesh);
        }

        [CorvaTest]
        public static IEnumerator ARayOnTheMeshGivesBothTextureCoordinatesOfTheHitTriangle()
        {
            Mesh mesh = Quad();
            GameObject holder = new GameObject("floor");
            holder.transform.position = new Vector3(3, 1, -2);
            MeshCollider collider = (MeshCollider)holder.AddComponent(typeof(MeshCollider));
            collider.sharedMesh = mesh;
            yield return null;
            float[][] rows = { new float[] { 0.5f, -0.25f }, new float[] { -0.75f, 0.5f }, new float[] { 0.2f, 0.9f } };
            foreach (float[] row in rows)
            {
                float x = row[0], z = row[1];
                RaycastHit hit;
                Assert.True(Physics.Raycast(new Vector3(3 + x, 6, -2 + z), Vector3.down, out hit), "a hit");
                Assert.True(ReferenceEquals(hit.collider, collider), "the mesh collider");
                Assert.Near(5, hit.distance, 1e-5);
                // Linear over each triangle, so the interpolation gives the sets at the point itself.
                Vector2 first = hit.textureCoord;
                Assert.Near((x + 1) / 4, first.x, 1e-4, "first set x");
                Assert.Near((z + 1) / 2 + 3, first.y, 1e-4, "first set y");
                // The second set has no accessor of its own: the record's call with channel 1.
                Vector2 second = (Vector2)s_Calculate.Invoke(null, new object[] {
                    hit.collider, Weights(hit), hit.point, Face(hit), 1 });
                Assert.Near(x + 5, second.x, 1e-4, "second set x");
                Assert.Near(2 * z - 7, second.y, 1e-4, "second set y");
            }
            CorvaEngine.Object.DestroyImmediate(holder);
            CorvaEngine.Object.DestroyImmediate(mesh);
        }
    }
}
