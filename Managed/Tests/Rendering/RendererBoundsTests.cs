// A renderer's bounds from C#: the world box of what its game object shows. A box spanning x 0..1,
// y -1..3, z 2..2.75 (centre (0.5, 1, 2.375), extents (0.5, 2, 0.375)) on an object at (1, 2, 3)
// turned 90 degrees about z and scaled (2, 3, 4): the matrix takes (x, y, z) to
// (1 - 3y, 2 + 2x, 3 + 4z), so the centre lands at (-2, 3, 12.5) and the extents become
// (3 * 2, 2 * 0.5, 4 * 0.375) = (6, 1, 1.5), six different numbers, so a field read from another's
// place shows.
using System;
using CorvaEngine;

namespace CorvaTests.RenderingTests
{
    public static class RendererBoundsTests
    {
        static Mesh Box()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(0, -1, 2), new Vector3(1, 3, 2.75f), new Vector3(0, 3, 2) };
            mesh.triangles = new int[] { 0, 1, 2 };
            mesh.RecalculateBounds();
            return mesh;
        }

        static GameObject Placed(string name)
        {
            GameObject owner = new GameObject(name);
            owner.transform.position = new Vector3(1, 2, 3);
            owner.transform.rotation = Quaternion.AngleAxis(90, new Vector3(0, 0, 1));
            owner.transform.localScale = new Vector3(2, 3, 4);
            return owner;
        }

        static void ExpectBox(float cx, float cy, float cz, float ex, float ey, float ez, Bounds b, string what)
        {
            const double tolerance = 1e-4;
            Assert.Near(cx, b.m_Center.x, tolerance, what + ": centre x");
            Assert.Near(cy, b.m_Center.y, tolerance, what + ": centre y");
            Assert.Near(cz, b.m_Center.z, tolerance, what + ": centre z");
            Assert.Near(ex, b.m_Extents.x, tolerance, what + ": extents x");
            Assert.Near(ey, b.m_Extents.y, tolerance, what + ": extents y");
            Assert.Near(ez, b.m_Extents.z, tolerance, what + ": extents z");
        }

        static Renderer Shown(GameObject owner, Mesh mesh)
        {
            MeshFilter filter = owner.AddComponent("MeshFilter") as MeshFilter;
            filter.sharedMesh = mesh;
            return owner.AddComponent("MeshRenderer") as Renderer;
        }

        [CorvaTest]
        public static void ATurnedScaledBoxIsItsWorldBox()
        {
            GameObject owner = Placed("Turned");
            Renderer renderer = Shown(owner, Box());
            ExpectBox(-2, 3, 12.5f, 6, 1, 1.5f, renderer.bounds, "the renderer's own world box");
            CorvaEngine.Object.DestroyImmediate(owner);
        }

        // Out of the scene the renderer's box is not kept: the mesh's box under the current matrix
        // answers, moved with the object after it went out.
        [CorvaTest]
        public static void OffOrInactiveTheMeshFiltersBoxIsMovedByTheMatrix()
        {
            GameObject owner = Placed("Inactive");
            Renderer renderer = Shown(owner, Box());
            owner.SetActive(false);
            owner.transform.position = new Vector3(11, 2, 3);
            ExpectBox(8, 3, 12.5f, 6, 1, 1.5f, renderer.bounds, "inactive, moved 10 along x");
            owner.SetActive(true);
            renderer.enabled = false;
            owner.transform.position = new Vector3(1, 12, 3);
            ExpectBox(-2, 13, 12.5f, 6, 1, 1.5f, renderer.bounds, "switched off, moved 10 along y");
            CorvaEngine.Object.DestroyImmediate(owner);
        }

        [CorvaTest]
        public static void WithNeitherItIsTheZeroBox()
        {
            var cases = new[] {
                new { what = "switched off, no mesh filter", filter = false, active = true },
                new { what = "inactive, no mesh filter", filter = false, active = false },
                new { what = "switched off, a filter without a mesh", filter = true, active = true },
            };
            foreach (var c in cases)
            {
                GameObject owner = Placed("Nothing");
                if (c.filter)
                    owner.AddComponent("MeshFilter");
                Renderer renderer = owner.AddComponent("MeshRenderer") as Renderer;
                renderer.enabled = false;
                owner.SetActive(c.active);
                ExpectBox(0, 0, 0, 0, 0, 0, renderer.bounds, c.what);
                CorvaEngine.Object.DestroyImmediate(owner);
            }
        }

        // Each primitive's built-in mesh has the bounds of its shape: the unit cube, the sphere of
        // radius 0.5, the capsule and the cylinder of radius 0.5 and height 2, the 10 x 10 plane and
        // the unit quad (both flat in y); the renderer's world box follows the object placed at
        // (1, 2, 3).
        [CorvaTest]
        public static void PrimitivesHaveTheBoundsOfTheirShape()
        {
            float[,] extents = { { 0.5f, 0.5f, 0.5f }, { 0.5f, 1f, 0.5f }, { 0.5f, 1f, 0.5f }, { 0.5f, 0.5f, 0.5f },
                                 { 5f, 0f, 5f }, { 0.5f, 0f, 0.5f } };
            for (int shape = 0; shape < 6; ++shape)
            {
                GameObject made = GameObject.CreatePrimitive(shape);
                try
                {
                    MeshFilter filter = (MeshFilter)made.GetComponent(typeof(MeshFilter));
                    Assert.True(filter.sharedMesh != null, made.name + ": a mesh");
                    ExpectBox(0, 0, 0, extents[shape, 0], extents[shape, 1], extents[shape, 2], filter.sharedMesh.bounds,
                              made.name + " mesh");
                    made.transform.position = new Vector3(1, 2, 3);
                    ExpectBox(1, 2, 3, extents[shape, 0], extents[shape, 1], extents[shape, 2], made.renderer.bounds,
                              made.name + " renderer");
                }
                finally
                {
                    CorvaEngine.Object.DestroyImmediate(made);
                }
            }
        }
    }
}
