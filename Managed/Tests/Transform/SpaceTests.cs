// Where a transform is: the properties in both spaces, the direction axes, the matrices and the
// point and direction conversions, on a three-level hierarchy whose every level is moved, turned
// and scaled, so that local and world values differ everywhere. The expected values are worked
// here from the local poses: a child's world pose is its parent's matrix applied to its own, a
// direction turns by the world rotation only.
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.TransformTests
{
    public static class SpaceTests
    {
        // Positions of about 10 went through two or three matrix or rotation products in float.
        const double kPosition = 2e-5;
        const double kTurn = 2e-6;

        static readonly Vector3 kRootPosition = new Vector3(1f, 2f, 3f);
        static readonly Quaternion kRootRotation = Quaternion.Euler(10f, 70f, -30f);
        // Uniform, so that the child's world scale has no shear and its lossy scale is exact.
        static readonly Vector3 kRootScale = new Vector3(2f, 2f, 2f);
        static readonly Vector3 kChildPosition = new Vector3(0.5f, -1f, 4f);
        static readonly Quaternion kChildRotation = Quaternion.Euler(-20f, 15f, 40f);
        static readonly Vector3 kChildScale = new Vector3(1f, 3f, 0.5f);
        static readonly Vector3 kLeafPosition = new Vector3(2f, 0f, -1f);
        static readonly Quaternion kLeafRotation = Quaternion.AngleAxis(33f, new Vector3(1f, 1f, 0f));

        static Transform Root, Child, Leaf;

        static void Build()
        {
            Root = Scene.Make("root", null, kRootPosition, kRootRotation, kRootScale);
            Child = Scene.Make("child", Root, kChildPosition, kChildRotation, kChildScale);
            Leaf = Scene.Make("leaf", Child, kLeafPosition, kLeafRotation, Vector3.one);
        }

        [CorvaTest]
        public static void WorldPoseComesFromTheLocalPoses()
        {
            Build();
            Vector3 childPosition = kRootPosition + kRootRotation * Vector3.Scale(kRootScale, kChildPosition);
            Quaternion childRotation = kRootRotation * kChildRotation;
            Matrix4x4 childMatrix = Matrix4x4.TRS(kRootPosition, kRootRotation, kRootScale) * Matrix4x4.TRS(kChildPosition, kChildRotation, kChildScale);
            Matrix4x4 leafMatrix = childMatrix * Matrix4x4.TRS(kLeafPosition, kLeafRotation, Vector3.one);
            Scene.All(
                Scene.Check("child position", childPosition, Child.position, kPosition),
                Scene.Check("child localPosition", kChildPosition, Child.localPosition, kPosition),
                Scene.CheckTurn("child rotation", childRotation, Child.rotation, kTurn),
                Scene.CheckTurn("child localRotation", kChildRotation, Child.localRotation, kTurn),
                Scene.Check("child localScale", kChildScale, Child.localScale, 0),
                Scene.Check("child lossyScale", Vector3.Scale(kRootScale, kChildScale), Child.lossyScale, kTurn),
                Scene.Check("leaf position", leafMatrix.MultiplyPoint3x4(Vector3.zero), Leaf.position, kPosition),
                Scene.CheckTurn("leaf rotation", childRotation * kLeafRotation, Leaf.rotation, kTurn),
                Scene.Check("child localToWorldMatrix", childMatrix, Child.localToWorldMatrix, kPosition),
                Scene.Check("leaf localToWorldMatrix", leafMatrix, Leaf.localToWorldMatrix, kPosition),
                Scene.Check("leaf worldToLocalMatrix", Matrix4x4.Inverse(leafMatrix), Leaf.worldToLocalMatrix, kPosition));
            Scene.Remove(Root);
        }

        // eulerAngles goes through the world rotation, localEulerAngles is the native local one.
        [CorvaTest]
        public static void EulerAnglesReadAndWriteTheirSpace()
        {
            Build();
            Quaternion childRotation = kRootRotation * kChildRotation;
            List<string> checks = new List<string>();
            checks.Add(Scene.Check("eulerAngles", childRotation.eulerAngles, Child.eulerAngles, 1e-3));
            Vector3 world = new Vector3(25f, -40f, 110f);
            Child.eulerAngles = world;
            checks.Add(Scene.CheckTurn("rotation after eulerAngles :=", Quaternion.Euler(world), Child.rotation, kTurn));
            checks.Add(Scene.CheckTurn("localRotation after eulerAngles :=", Quaternion.Inverse(kRootRotation) * Quaternion.Euler(world), Child.localRotation, kTurn));
            Vector3 local = new Vector3(10f, 20f, 30f);
            Child.localEulerAngles = local;
            checks.Add(Scene.CheckTurn("localRotation after localEulerAngles :=", Quaternion.Euler(local), Child.localRotation, kTurn));
            checks.Add(Scene.Check("localEulerAngles", local, Child.localEulerAngles, 1e-3));
            checks.Add(Scene.CheckTurn("rotation after localEulerAngles :=", kRootRotation * Quaternion.Euler(local), Child.rotation, kTurn));
            Scene.All(checks);
            Scene.Remove(Root);
        }

        // The axes are the world rotation applied to the unit axes; setting right or up turns the
        // shortest way from the world's axis, setting forward looks along it with the world's up.
        [CorvaTest]
        public static void DirectionAxes()
        {
            Build();
            Quaternion childRotation = kRootRotation * kChildRotation;
            List<string> checks = new List<string>();
            checks.Add(Scene.Check("right", childRotation * new Vector3(1f, 0f, 0f), Child.right, kTurn));
            checks.Add(Scene.Check("up", childRotation * new Vector3(0f, 1f, 0f), Child.up, kTurn));
            checks.Add(Scene.Check("forward", childRotation * new Vector3(0f, 0f, 1f), Child.forward, kTurn));
            Vector3 direction = new Vector3(1f, 2f, -2f);
            Vector3 unit = direction / 3f;
            Child.right = direction;
            checks.Add(Scene.CheckTurn("rotation after right :=", Quaternion.FromToRotation(new Vector3(1f, 0f, 0f), direction), Child.rotation, kTurn));
            checks.Add(Scene.Check("right after right :=", unit, Child.right, 4 * kTurn));
            Child.up = direction;
            checks.Add(Scene.CheckTurn("rotation after up :=", Quaternion.FromToRotation(new Vector3(0f, 1f, 0f), direction), Child.rotation, kTurn));
            checks.Add(Scene.Check("up after up :=", unit, Child.up, 4 * kTurn));
            Child.forward = direction;
            checks.Add(Scene.CheckTurn("rotation after forward :=", Quaternion.LookRotation(direction, new Vector3(0f, 1f, 0f)), Child.rotation, kTurn));
            checks.Add(Scene.Check("forward after forward :=", unit, Child.forward, 4 * kTurn));
            // Looking along the direction with the world's up keeps the object's right level.
            checks.Add(Scene.Check("right stays level", 0.0, Child.right.y, 4 * kTurn));
            Scene.All(checks);
            Scene.Remove(Root);
        }

        // Points go through the whole matrix, directions through the rotation only (no scale, no
        // translation); the float overloads are the vector ones.
        [CorvaTest]
        public static void PointsAndDirectionsBetweenSpaces()
        {
            Build();
            Quaternion rotation = kRootRotation * kChildRotation * kLeafRotation;
            Matrix4x4 matrix = Matrix4x4.TRS(kRootPosition, kRootRotation, kRootScale) * Matrix4x4.TRS(kChildPosition, kChildRotation, kChildScale)
                               * Matrix4x4.TRS(kLeafPosition, kLeafRotation, Vector3.one);
            Vector3 v = new Vector3(-3f, 0.25f, 7f);
            List<string> checks = new List<string>();
            checks.Add(Scene.Check("TransformDirection", rotation * v, Leaf.TransformDirection(v), 4 * kTurn));
            checks.Add(Scene.Check("InverseTransformDirection", Quaternion.Inverse(rotation) * v, Leaf.InverseTransformDirection(v), 4 * kTurn));
            checks.Add(Scene.Check("TransformPoint", matrix.MultiplyPoint3x4(v), Leaf.TransformPoint(v), 4 * kPosition));
            checks.Add(Scene.Check("InverseTransformPoint", Matrix4x4.Inverse(matrix).MultiplyPoint3x4(v), Leaf.InverseTransformPoint(v), 4 * kPosition));
            checks.Add(Scene.Check("InverseTransformPoint of TransformPoint", v, Leaf.InverseTransformPoint(Leaf.TransformPoint(v)), 4 * kPosition));
            checks.Add(Scene.Check("TransformDirection(x, y, z)", Leaf.TransformDirection(v), Leaf.TransformDirection(v.x, v.y, v.z), 0));
            checks.Add(Scene.Check("InverseTransformDirection(x, y, z)", Leaf.InverseTransformDirection(v), Leaf.InverseTransformDirection(v.x, v.y, v.z), 0));
            checks.Add(Scene.Check("TransformPoint(x, y, z)", Leaf.TransformPoint(v), Leaf.TransformPoint(v.x, v.y, v.z), 0));
            checks.Add(Scene.Check("InverseTransformPoint(x, y, z)", Leaf.InverseTransformPoint(v), Leaf.InverseTransformPoint(v.x, v.y, v.z), 0));
            Scene.All(checks);
            Scene.Remove(Root);
        }

        // Writing the world position of a child stores the local one its parent's inverse gives.
        [CorvaTest]
        public static void WorldWritesBecomeLocal()
        {
            Build();
            Vector3 world = new Vector3(-4f, 9f, 0.5f);
            Child.position = world;
            Quaternion turn = Quaternion.Euler(0f, 0f, 90f);
            Child.rotation = turn;
            Scene.All(
                Scene.Check("position", world, Child.position, kPosition),
                Scene.Check("localPosition", Vector3.Scale(Quaternion.Inverse(kRootRotation) * (world - kRootPosition), new Vector3(0.5f, 0.5f, 0.5f)), Child.localPosition, kPosition),
                Scene.CheckTurn("rotation", turn, Child.rotation, kTurn),
                Scene.CheckTurn("localRotation", Quaternion.Inverse(kRootRotation) * turn, Child.localRotation, kTurn),
                Scene.Check("the leaf follows", Child.TransformPoint(kLeafPosition), Leaf.position, kPosition));
            Scene.Remove(Root);
        }
    }
}
