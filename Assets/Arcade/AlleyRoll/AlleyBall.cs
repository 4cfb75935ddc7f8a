// A ball of the alley roll: reacts to the lane's trigger zones (a hole, its pull, the ramp, the
// backstop, the return), adds its own share of gravity after the ramp, and removes itself at the
// return after scoring or 2.5 seconds after its throw, reporting to its game once.
using System.Collections;
using CorvaEngine;

public class AlleyBall : MonoBehaviour
{
    public static readonly Vector3 kRampPush = new Vector3(0f, 50f, 0f);
    public const float kBackstopKeep = 0.5f;

    public AudioClip rollClip;
    public AudioClip pointClip10;
    public AudioClip pointClip20;
    public AudioClip pointClip30;
    public AudioClip pointClip40;
    public AudioClip pointClip50;
    public AudioClip pointClip100;
    public AlleyRollGame game;
    public float lifetime = 2.5f;
    public float gravityScale = 0.5f;
    public float rampSpeedFactor = 0.5f;
    public float rampLift = 0.65f;
    public bool scored;
    public bool removed;

    void OnCollisionEnter(Collision collision)
    {
        SceneSound.PlayAtCamera(rollClip);
    }

    void FixedUpdate()
    {
        Rigidbody body = GetComponent<Rigidbody>();
        if (body != null && !body.useGravity)
            body.AddForce(gravityScale * Physics.gravity);
    }

    void OnTriggerEnter(Collider other)
    {
        if (other == null)
            return;
        string name = other.gameObject.name;
        Rigidbody body = GetComponent<Rigidbody>();
        if (name == ArcadeSceneNames.AlleyHoleTrigger)
        {
            if (scored)
                return;
            if (body != null)
                body.velocity = Vector3.zero;
            ScoreHole hole = other.GetComponent<ScoreHole>();
            if (hole == null)
                return;
            scored = true;
            if (game != null)
                game.SetScore(game.score + hole.points);
            PlayPointSound(hole.points);
        }
        else if (name == ArcadeSceneNames.AlleyRamp)
        {
            if (body == null)
                return;
            Vector3 v = body.velocity;
            body.velocity = RampVelocity(v, rampLift, rampSpeedFactor);
            body.AddForce(kRampPush);
            body.useGravity = false;
        }
        else if (name == ArcadeSceneNames.AlleyBackstop)
        {
            if (body != null)
                body.velocity = Vector3.Reflect(body.velocity, Vector3.down) * kBackstopKeep;
            SceneSound.PlayAtCamera(rollClip);
        }
        else if (name == ArcadeSceneNames.AlleyReturnZone)
        {
            if (scored)
                RemoveBall();
        }
    }

    public static Vector3 RampVelocity(Vector3 v, float lift, float keep)
    {
        return Vector3.Normalize(Vector3.Lerp(Vector3.Normalize(v), Vector3.up, lift)) * (keep * v.magnitude);
    }

    void OnTriggerStay(Collider other)
    {
        if (other == null || scored || other.gameObject.name != ArcadeSceneNames.AlleyPullZone)
            return;
        Transform parent = other.transform.parent;
        ScoreHole hole = parent != null ? parent.GetComponent<ScoreHole>() : null;
        Rigidbody body = GetComponent<Rigidbody>();
        if (hole == null || body == null)
            return;
        body.AddForce(Vector3.Normalize(parent.position - transform.position) * hole.pull);
    }

    // Every clip whose threshold the points reach plays, from the highest down.
    public void PlayPointSound(int points)
    {
        if (points >= 100)
            SceneSound.PlayAtCamera(pointClip100);
        if (points >= 50)
            SceneSound.PlayAtCamera(pointClip50);
        if (points >= 40)
            SceneSound.PlayAtCamera(pointClip40);
        if (points >= 30)
            SceneSound.PlayAtCamera(pointClip30);
        if (points >= 20)
            SceneSound.PlayAtCamera(pointClip20);
        if (points >= 10)
            SceneSound.PlayAtCamera(pointClip10);
    }

    public void StartLifetime()
    {
        StartCoroutine(LifetimeRoutine());
    }

    public IEnumerator LifetimeRoutine()
    {
        yield return new WaitForSeconds(lifetime);
        RemoveBall();
    }

    // Once: a ball the return zone removed is not reported again by its lifetime or a reset.
    public void RemoveBall()
    {
        if (removed)
            return;
        removed = true;
        if (game != null)
            game.BallFinished();
        Destroy(gameObject);
    }
}
