// The character controller from scripts on the physics layer: a move onto the floor answers the
// below flag and is grounded, a move in the air is not, the velocity is the move over the frame
// time; the hits of one move reach the object's script in touch order with the fields the
// geometry gives (a collection forced between two of them changes nothing), and a script that
// switches the object off in its first hit gets no more.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public sealed class ControllerHitRecorder : MonoBehaviour
    {
        public static List<ControllerColliderHit> hits = new List<ControllerColliderHit>();
        public static bool switchOff;

        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            hits.Add(hit);
            GC.Collect();
            GC.WaitForPendingFinalizers();
            if (switchOff)
                gameObject.SetActive(false);
        }
    }

    public static class CharacterControllerTests
    {
        const int kCube = 3;
        // Skin 0.08 under a capsule 2 high: standing on y = 0, the centre is at 1.08.
        const float kStand = 1.08f;

        static GameObject Box(string name, Vector3 position, Vector3 scale)
        {
            GameObject box = GameObject.CreatePrimitive(kCube);
            box.name = name;
            box.transform.position = position;
            box.transform.localScale = scale;
            return box;
        }

        [CorvaTest]
        public static IEnumerator AMoveOntoTheFloorIsGroundedAndOneInTheAirIsNot()
        {
            GameObject floor = Box("floor", new Vector3(0, -0.5f, 0), new Vector3(40, 1, 40));
            GameObject walker = new GameObject("walker");
            walker.transform.position = new Vector3(0, 3, 0);
            CharacterController controller = (CharacterController)walker.AddComponent(typeof(CharacterController));
            yield return null;
            float dt = Time.deltaTime;
            Assert.True(dt > 0, "no frame time");
            int flags = controller.Move(new Vector3(0, -5, 0));
            Assert.True((flags & 4) != 0, "flags " + flags);
            Assert.True(controller.isGrounded, "grounded after landing");
            Assert.Near(kStand, walker.transform.position.y, 2e-3);
            Assert.Near((kStand - 3) / dt, controller.velocity.y, 0.2);
            flags = controller.Move(new Vector3(0.5f, 1, 0));
            Assert.Equal(0, flags & 4, "flags " + flags);
            Assert.False(controller.isGrounded, "grounded in the air");
            Assert.Near(0.5 / dt, controller.velocity.x, 0.05);
            Assert.Near(kStand + 1, walker.transform.position.y, 2e-3);
            CorvaEngine.Object.DestroyImmediate(walker);
            CorvaEngine.Object.DestroyImmediate(floor);
        }

        [CorvaTest]
        public static IEnumerator TheHitsOfAMoveArriveInTouchOrderAndSwitchingOffStopsThem()
        {
            ControllerHitRecorder.hits.Clear();
            ControllerHitRecorder.switchOff = false;
            GameObject floor = Box("floor", new Vector3(0, -0.5f, 0), new Vector3(40, 1, 40));
            // Its face toward the walker at x = 1.5.
            GameObject wall = Box("wall", new Vector3(2, 1, 0), new Vector3(1, 2, 10));
            GameObject walker = new GameObject("walker");
            walker.transform.position = new Vector3(0, kStand, 0);
            CharacterController controller = (CharacterController)walker.AddComponent(typeof(CharacterController));
            walker.AddComponent(typeof(ControllerHitRecorder));
            yield return null;
            Vector3 motion = new Vector3(3, -0.1f, 0);
            int flags = controller.Move(motion);
            Assert.Equal(1 | 4, flags);
            List<ControllerColliderHit> hits = ControllerHitRecorder.hits;
            Assert.Equal(2, hits.Count, "one hit per shape");
            // The side pass meets the wall first, the down pass the floor.
            Assert.True(ReferenceEquals(hits[0].collider, wall.collider), "first the wall");
            Assert.True(ReferenceEquals(hits[1].collider, floor.collider), "then the floor");
            float length = (float)Math.Sqrt(9.01);
            foreach (ControllerColliderHit hit in hits)
            {
                Assert.True(ReferenceEquals(hit.controller, controller), "the controller");
                Assert.Near(length, hit.moveLength, 1e-5);
                Assert.Near(3 / length, hit.moveDirection.x, 1e-5);
                Assert.Near(-0.1 / length, hit.moveDirection.y, 1e-5);
            }
            Assert.Near(-1, hits[0].normal.x, 1e-3);
            Assert.Near(1.5, hits[0].point.x, 2e-3);
            Assert.Near(1, hits[1].normal.y, 1e-3);
            Assert.Near(0, hits[1].point.y, 2e-3);
            Assert.Near(1.5 - 0.3 - 0.08, walker.transform.position.x, 2e-3);

            walker.transform.position = new Vector3(0, kStand, 0);
            hits.Clear();
            ControllerHitRecorder.switchOff = true;
            controller.Move(motion);
            Assert.Equal(1, hits.Count, "the rest of the hits stop");
            Assert.False(walker.activeSelf, "switched off");
            Assert.Equal(0, controller.Move(motion), "no controller, no move");
            ControllerHitRecorder.switchOff = false;
            CorvaEngine.Object.DestroyImmediate(walker);
            CorvaEngine.Object.DestroyImmediate(wall);
            CorvaEngine.Object.DestroyImmediate(floor);
        }
    }
}
