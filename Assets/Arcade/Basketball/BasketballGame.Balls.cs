// The hoop game's balls: spawning with the sideways jitter that grows over the first 30 seconds, the
// drag in the plane facing the hoop, the throw, and the rules of the basket's triggers.
using CorvaEngine;

public partial class BasketballGame
{
    public const float kThrowForce = 350f;
    public const float kLiftForce = 100f;
    public const float kSideScale = 0.8f;
    public const float kStraightBand = 0.1f;
    public const float kRespawnDelay = 0.1f;
    public const float kJitterRampTime = 30f;

    public Basketball SpawnBall()
    {
        if (ballPrefab == null)
            return null;
        GameObject made = (GameObject)Object.Instantiate(ballPrefab);
        made.transform.parent = transform;
        Basketball ball = made.GetComponent<Basketball>();
        if (ball == null)
            return null;
        ball.onTouchBegan = OnBallTouchBegan;
        ball.onTouchHeld = OnBallTouchHeld;
        ball.onTouchEnded = OnBallTouchEnded;
        ball.onCollision = OnBallCollision;
        ball.onTriggerEnter = OnBallTriggerEnter;
        ball.onTriggerExit = OnBallTriggerExit;
        made.transform.position = spawnPoint;
        if (clockRunning)
        {
            float range = spawnJitter * Mathf.Clamp01((kGameTime - timeLeft) / kJitterRampTime);
            made.transform.Translate(new Vector3(Random.Range(-range, range), 0f, 0f));
        }
        return ball;
    }

    // The invoked form.
    public void SpawnNextBall()
    {
        SpawnBall();
    }

    bool TakesTouches(Basketball ball)
    {
        return isActive && ball != null && !ball.thrown && !inputLocked;
    }

    public void OnBallTouchBegan(Basketball ball, Ray ray)
    {
        if (!TakesTouches(ball))
            return;
        SceneSound.PlayAtCamera(grabClip);
        if (!clockRunning)
            BeginPlay();
    }

    public void OnBallTouchHeld(Basketball ball, Ray ray)
    {
        if (!TakesTouches(ball))
            return;
        Transform parent = ball.transform.parent;
        Vector3 normal = parent != null ? parent.forward : Vector3.forward;
        Plane plane = new Plane(normal, ball.transform.position);
        float enter;
        if (!plane.Raycast(ray, out enter))
            return;
        Vector3 h = ray.GetPoint(enter);
        if (!Finite(h))
            return;
        if (!ball.grabbed)
        {
            ball.grabbed = true;
            ball.grabOffset = ball.transform.position - h;
        }
        ball.transform.position = h + ball.grabOffset;
    }

    // The throw's force for a release ray's direction and the grab offset.
    public static Vector3 ThrowForce(Vector3 rayDirection, Vector3 grabOffset)
    {
        Vector3 aim = new Vector3(-grabOffset.x, (-grabOffset.y - 0.2f) * 2f, 0f);
        Vector3 direction = Vector3.Normalize(rayDirection - aim);
        Vector3 force = kThrowForce * direction + kLiftForce * Vector3.up;
        force.x *= kSideScale;
        if (rayDirection.x > -kStraightBand && rayDirection.x < kStraightBand)
            force.x *= -kSideScale;
        return force;
    }

    public void OnBallTouchEnded(Basketball ball, Ray ray)
    {
        if (!TakesTouches(ball))
            return;
        Rigidbody body = ball.GetComponent<Rigidbody>();
        if (body == null || !Finite(ray.direction))
            return;
        body.constraints = 0;
        body.useGravity = true;
        body.isKinematic = false;
        body.AddForce(ThrowForce(ray.direction, ball.grabOffset));
        body.AddRelativeTorque(throwSpin);
        ball.thrown = true;
        ball.scored = false;
        ball.bounceCount = 0;
        ball.StartLifetimeTimer();
        if (timeLeft > 0f)
            Invoke("SpawnNextBall", kRespawnDelay);
    }

    public void OnBallCollision(Basketball ball, Collision collision)
    {
        if (!isActive || ball.inQuietZone)
            return;
        SceneSound.PlayAtCamera(bounceClip);
        ball.bounceCount += 1;
    }

    public void OnBallTriggerEnter(Basketball ball, Collider trigger)
    {
        if (!isActive || trigger == null)
            return;
        string name = trigger.gameObject.name;
        if (name == ArcadeSceneNames.BasketScoreTrigger && !ball.scored)
        {
            ball.scored = true;
            Rigidbody body = ball.GetComponent<Rigidbody>();
            if (body != null)
                body.velocity = Vector3.zero;
            Play(RandomScoreClip());
            if (timeLeft > 0f)
            {
                SetScore(score + pointsPerBasket);
                ball.bounceCount = ball.maxBounces - 1;
            }
        }
        else if (name == ArcadeSceneNames.BasketCountTrigger)
        {
            SceneSound.PlayAtCamera(bounceClip);
            ball.bounceCount = ball.scored ? ball.maxBounces : ball.bounceCount + 1;
        }
        else if (name == ArcadeSceneNames.BasketResetTrigger)
        {
            Play(RandomRimClip());
            ball.bounceCount = 0;
        }
        else if (name == ArcadeSceneNames.BasketQuietZone)
        {
            ball.inQuietZone = true;
        }
    }

    public void OnBallTriggerExit(Basketball ball, Collider trigger)
    {
        if (trigger != null && trigger.gameObject.name == ArcadeSceneNames.BasketQuietZone)
            ball.inQuietZone = false;
    }

    static bool Finite(Vector3 v)
    {
        return !float.IsNaN(v.x) && !float.IsInfinity(v.x) && !float.IsNaN(v.y) && !float.IsInfinity(v.y) &&
               !float.IsNaN(v.z) && !float.IsInfinity(v.z);
    }
}
