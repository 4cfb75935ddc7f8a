// The collider wrappers on the physics module's calls, written now and run once it registers them
// (until then each is skipped with the pending call it needs).
using System;
using CorvaEngine;

namespace CorvaTests.ColliderTests
{
    public static class ColliderTests
    {
        static void Near(Vector3 expected, Vector3 actual, string what)
        {
            Assert.Near(expected.x, actual.x, 1e-5, what + " x");
            Assert.Near(expected.y, actual.y, 1e-5, what + " y");
            Assert.Near(expected.z, actual.z, 1e-5, what + " z");
        }

        // A box of size (2, 4, 6) centred (1, 0, 0) on an object at (10, 0, 0): bounds from 10 to
        // 12 in x, -2 to 2 in y, -3 to 3 in z; the bounds' point nearest (20, 5, 0) is (12, 2, 0).
        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.BoxCollider::INTERNAL_set_size")]
        [NeedsInternalCall("CorvaEngine.Collider::INTERNAL_get_bounds")]
        public static void ABoxKeepsItsShapeAndHasItsBounds()
        {
            GameObject gameObject = new GameObject("box");
            gameObject.transform.position = new Vector3(10, 0, 0);
            BoxCollider box = (BoxCollider)gameObject.AddComponent(typeof(BoxCollider));
            box.size = new Vector3(2, 4, 6);
            box.center = new Vector3(1, 0, 0);
            Near(new Vector3(2, 4, 6), box.size, "size");
            Near(new Vector3(1, 0, 0), box.center, "centre");
            Bounds bounds = box.bounds;
            Near(new Vector3(11, 0, 0), bounds.center, "bounds centre");
            Near(new Vector3(1, 2, 3), bounds.extents, "bounds extents");
            Near(new Vector3(12, 2, 0), box.ClosestPointOnBounds(new Vector3(20, 5, 0)), "nearest point");
            box.isTrigger = true;
            Assert.True(box.isTrigger, "a trigger");
            CorvaEngine.Object.DestroyImmediate(gameObject);
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.CapsuleCollider::set_radius")]
        public static void ACapsuleKeepsItsShape()
        {
            GameObject gameObject = new GameObject("capsule");
            CapsuleCollider capsule = (CapsuleCollider)gameObject.AddComponent(typeof(CapsuleCollider));
            capsule.radius = 0.5f;
            capsule.height = 3;
            capsule.direction = 2;
            capsule.center = new Vector3(0, 1, 0);
            Assert.Equal(0.5f, capsule.radius, "radius");
            Assert.Equal(3f, capsule.height, "height");
            Assert.Equal(2, capsule.direction, "along z");
            Near(new Vector3(0, 1, 0), capsule.center, "centre");
            CorvaEngine.Object.DestroyImmediate(gameObject);
        }

        // A controller moved straight up in empty space touches nothing: flags 0, not grounded.
        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.CharacterController::INTERNAL_CALL_Move")]
        public static void AControllerMovedInEmptySpaceTouchesNothing()
        {
            GameObject gameObject = new GameObject("controller");
            CharacterController controller = (CharacterController)gameObject.AddComponent(typeof(CharacterController));
            Assert.Equal(0, controller.Move(new Vector3(0, 1, 0)), "no collision flags");
            Assert.False(controller.isGrounded, "in the air");
            Near(new Vector3(0, 1, 0), gameObject.transform.position, "moved");
            CorvaEngine.Object.DestroyImmediate(gameObject);
        }
    }
}
