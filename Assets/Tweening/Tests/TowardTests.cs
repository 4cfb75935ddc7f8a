// The toward operations: one smoothing step per call, against the engine's SmoothDamp worked here.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace TweenTests
{
    public static class TowardTests
    {
        static float Damped(float from, float to, float smoothing)
        {
            float velocity = 0f;
            return Mathf.SmoothDamp(from, to, ref velocity, smoothing);
        }

        [CorvaTest]
        public static IEnumerator OneSmoothingStepPerCall()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject mover = TweenSupport.Make("mover");
            Tweener.TravelToward(mover, Tweener.BuildArgTable("place", new Vector3(10f, 0f, 0f)));
            Assert.Near(Damped(0f, 10f, 0.05f), mover.transform.position.x, 1e-5, "no seconds: 0.05 s");
            GameObject slow = TweenSupport.Make("slow");
            Tweener.TravelToward(slow, new Vector3(10f, 0f, 0f), 2f);
            Assert.Near(Damped(0f, 10f, 0.1f), slow.transform.position.x, 1e-5, "2 s: 0.1 s");
            Assert.True(slow.transform.position.x < mover.transform.position.x, "slower");

            GameObject still = TweenSupport.Make("still", new Vector3(1f, 2f, 3f));
            still.transform.localScale = new Vector3(2f, 2f, 2f);
            still.transform.eulerAngles = new Vector3(0f, 40f, 0f);
            Tweener.TravelToward(still, Tweener.BuildArgTable("seconds", 1f));
            Tweener.SizeToward(still, Tweener.BuildArgTable("seconds", 1f));
            Tweener.TurnToward(still, Tweener.BuildArgTable("seconds", 1f));
            TweenSupport.Exactly(new Vector3(1f, 2f, 3f), still.transform.position, "travel without a place stays");
            TweenSupport.Exactly(new Vector3(2f, 2f, 2f), still.transform.localScale, "size without a size stays");
            float velocity = 0f;
            Assert.Near(Mathf.SmoothDampAngle(40f, 0f, ref velocity, 0.05f), still.transform.eulerAngles.y, 1e-3, "turn without angles turns to zero");
            Tweener.SizeToward(still, Tweener.BuildArgTable("yaxis", 4f, "seconds", 1f));
            Assert.Near(Damped(2f, 4f, 0.05f), still.transform.localScale.y, 1e-5, "one axis");
            Assert.Equal(2f, still.transform.localScale.x, "the others stay");

            GameObject parent = TweenSupport.Make("parent"), child = TweenSupport.Make("child");
            child.transform.parent = parent.transform;
            Light a = parent.AddComponent<Light>(), b = child.AddComponent<Light>();
            a.color = b.color = Color.white;
            Tweener.TintToward(parent, Tweener.BuildArgTable("tint", Color.black, "withchildren", false));
            Assert.Equal(Color.white, b.color, "without children the child stays");
            Assert.Near(Damped(1f, 0f, 0.05f), a.color.r, 1e-5, "the parent steps");
            Tweener.TintToward(parent, Color.black, 1f);
            Assert.Near(Damped(1f, 0f, 0.05f), b.color.r, 1e-5, "with children the child steps");
            Tweener.OpacityToward(child, 0f, 1f);
            Assert.True(b.color.r == Damped(1f, 0f, 0.05f) && b.color.a < 1f, "opacity moves alpha only: " + b.color);

            LogWatch log = new LogWatch();
            Tweener.SoundToward(still, 0f, 1f, 1f);
            Tweener.SoundToward(still, Tweener.BuildArgTable("speaker", null, "loudness", 0f));
            Assert.Equal(2, log.Count, "no source reported twice: " + string.Join(" / ", log.Lines.ToArray()));
            AudioSource source = still.AddComponent<AudioSource>();
            source.volume = 1f;
            source.pitch = 1f;
            Tweener.SoundToward(still, 0f, 2f, 1f);
            Assert.Near(Damped(1f, 0f, 0.05f), source.volume, 1e-5, "volume");
            Assert.Near(Damped(1f, 2f, 0.05f), source.pitch, 1e-5, "pitch");

            GameObject body = TweenSupport.Make("body");
            Rigidbody rigid = body.AddComponent<Rigidbody>();
            rigid.useGravity = false;
            rigid.isKinematic = true;
            Tweener.TravelToward(body, new Vector3(0f, 5f, 0f), 1f);
            TweenSupport.Exactly(Vector3.zero, body.transform.position, "the Transform back where it was");
            yield return 3;
            Assert.True(rigid.position.y > 0f, "the body moved by the physics step: " + rigid.position.y);

            float dt = Time.deltaTime;
            Assert.Near(0f + (10f - 0f) * 2f * dt, Tweener.ApproachFloat(0f, 10f, 2f), 1e-6, "ApproachFloat");
            Rect r = Tweener.ApproachRect(new Rect(0f, 0f, 1f, 1f), new Rect(10f, 10f, 2f, 3f), 1f);
            Assert.Near(10f * dt, r.x, 1e-6, "x");
            Assert.Near(1f + 2f * dt, r.height, 1e-6, "height");
            TweenSupport.Fresh();
        }
    }
}
