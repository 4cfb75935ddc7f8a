// The hit records' accessors: a zeroed record and one whose collider has no live engine object
// answer null for the body and the transform without any internal call (the engine-object test
// keeps them from the native side, which would raise), and the texture coordinate of no collider
// or a destroyed one is (0, 0) without raising.
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public static class HitRecordTests
    {
        [CorvaTest]
        public static void AZeroedRaycastHit2DAnswersNullWithoutACall()
        {
            RaycastHit2D hit = new RaycastHit2D();
            object collider = null, body = new object();
            string calls = Recorded.During(() => { collider = hit.collider; body = hit.rigidbody; });
            Assert.True(collider == null, "collider");
            Assert.True(body == null, "rigidbody");
            Assert.Equal("", calls, "internal calls made");
        }

        [CorvaTest]
        public static void ARaycastHit2DOnADeadColliderKeepsTheStaleReferenceAndAnswersNoBody()
        {
            Collider2D stale = new Collider2D();
            RaycastHit2D hit = Recorded.With(new RaycastHit2D(), "m_Collider", stale);
            object body = new object();
            string calls = Recorded.During(() => { body = hit.rigidbody; });
            Assert.True(ReferenceEquals(stale, hit.collider), "the collider comes back as stored");
            Assert.True(body == null, "rigidbody");
            Assert.Equal("", calls, "internal calls made");
        }

        [CorvaTest]
        public static void AZeroedRaycastHitAnswersNullWithoutACall()
        {
            RaycastHit hit = new RaycastHit();
            object collider = new object(), body = new object(), transform = new object();
            string calls = Recorded.During(() => { collider = hit.collider; body = hit.rigidbody; transform = hit.transform; });
            Assert.True(collider == null, "collider");
            Assert.True(body == null, "rigidbody");
            Assert.True(transform == null, "transform");
            Assert.Equal("", calls, "internal calls made");
        }

        [CorvaTest]
        public static void ARaycastHitOnADeadColliderAnswersNoBodyAndNoTransform()
        {
            SphereCollider stale = new SphereCollider();
            RaycastHit hit = Recorded.With(new RaycastHit(), "m_Collider", stale);
            object body = new object(), transform = new object();
            string calls = Recorded.During(() => { body = hit.rigidbody; transform = hit.transform; });
            Assert.True(ReferenceEquals(stale, hit.collider), "the collider comes back as stored");
            Assert.True(body == null, "rigidbody");
            Assert.True(transform == null, "transform");
            Assert.Equal("", calls, "internal calls made");
        }

        [CorvaTest]
        public static void TheFieldsReadBackAndTheDistanceIsWritable()
        {
            RaycastHit hit = Recorded.With(new RaycastHit(), "m_Point", new Vector3(1, 2, 3), "m_Distance", 4.5f);
            Assert.Equal(3f, hit.point.z);
            Assert.Equal(4.5f, hit.distance);
            hit.distance = 9f;
            Assert.Equal(9f, hit.distance);
        }

        [CorvaTest]
        public static void TheTextureCoordinateOfNoOrADestroyedColliderIsTheDefaultWithoutRaising()
        {
            RaycastHit hit = Recorded.With(new RaycastHit(), "m_Point", new Vector3(1, 2, 3), "m_FaceID", 7,
                                           "m_UV", new Vector2(0.125f, 0.5f));
            Vector2 coord = hit.textureCoord;
            Assert.Equal(0f, coord.x);
            Assert.Equal(0f, coord.y);
            GameObject box = GameObject.CreatePrimitive(3);
            Collider collider = box.collider;
            CorvaEngine.Object.DestroyImmediate(box);
            hit = Recorded.With(hit, "m_Collider", collider);
            coord = hit.textureCoord;
            Assert.Equal(0f, coord.x);
            Assert.Equal(0f, coord.y);
        }
    }
}
