// The pool balls' own physics: one motion step per fixed update with quadratic rolling drag and a
// constant damping, four straight cushions tested against the table's bounds, the exchange of normal
// velocities between touching balls, and the scripted drop into a pocket.
using System.Collections;
using CorvaEngine;

public partial class PoolGame
{
    public const float kDamping = 0.99f;
    public const float kDragFactor = 0.5f * 0.015f;
    public const float kStopSpeedSquared = 0.05f;
    public const float kBallMargin = 0.05f;
    public const float kTableHalfWidth = 0.8f;
    public const float kTableHalfLength = 1.4f;
    public const float kCushionX = 0.745f;
    public const float kCushionZ = 1.345f;
    public const float kCushionKeep = 0.8f;
    public const float kContactKeep = 0.98f;
    public const float kPocketDepth = 0.15f;

    // The side a ball's local position has crossed: 3 (-x), 4 (+x), 2 (-z), 1 (+z), tested in that
    // order, or 0.
    public static int CrossedCushion(Vector3 p)
    {
        if (p.x - kBallMargin < -kTableHalfWidth)
            return 3;
        if (p.x + kBallMargin > kTableHalfWidth)
            return 4;
        if (p.z - kBallMargin < -kTableHalfLength)
            return 2;
        if (p.z + kBallMargin > kTableHalfLength)
            return 1;
        return 0;
    }

    public int CrossedCushion(PoolBall ball)
    {
        return CrossedCushion(ball.transform.localPosition);
    }

    // The cushion's line in the table's (x, z) plane, by side.
    public static void CushionLine(int side, out Vector2 a, out Vector2 b)
    {
        switch (side)
        {
            case 3: a = new Vector2(-kCushionX, -kTableHalfLength); b = new Vector2(-kCushionX, kTableHalfLength); return;
            case 4: a = new Vector2(kCushionX, -kTableHalfLength); b = new Vector2(kCushionX, kTableHalfLength); return;
            case 2: a = new Vector2(-kTableHalfWidth, -kCushionZ); b = new Vector2(kTableHalfWidth, -kCushionZ); return;
            default: a = new Vector2(-kTableHalfWidth, kCushionZ); b = new Vector2(kTableHalfWidth, kCushionZ); return;
        }
    }

    GameObject Cushion(int side)
    {
        switch (side)
        {
            case 3: return cushionMinusX;
            case 4: return cushionPlusX;
            case 2: return cushionMinusZ;
            default: return cushionPlusZ;
        }
    }

    // A path parallel to the cushion line meets it nowhere: the ball keeps its place, and is still
    // reflected.
    public void BounceOffCushion(PoolBall ball, int side)
    {
        Vector2 a, b;
        CushionLine(side, out a, out b);
        Vector3 now = ball.transform.localPosition;
        Vector3 before = ball.lastLocalPosition;
        Vector2 hit = GameUtils.IntersectLines(new Vector2(before.x, before.z), new Vector2(now.x, now.z), a, b);
        if (!float.IsNaN(hit.x) && !float.IsInfinity(hit.x) && !float.IsNaN(hit.y) && !float.IsInfinity(hit.y))
            ball.SetLocalPosition(new Vector3(hit.x, now.y, hit.y));
        SceneSound.PlayAtCamera(cushionClip);
        GameObject cushion = Cushion(side);
        Vector3 normal = cushion != null ? cushion.transform.forward : Vector3.zero;
        ball.velocity = Vector3.Reflect(ball.velocity, normal) * kCushionKeep;
        if (!ball.moving)
            StartMotion(ball);
    }

    public void StartMotion(PoolBall ball)
    {
        StartCoroutine(BallMotionRoutine(ball));
    }

    // The drag for a velocity: per axis, -sign(v) x 0.5 x 0.015 x v^2, the sign of 0 positive.
    public static Vector3 Drag(Vector3 v)
    {
        return new Vector3(-Mathf.Sign(v.x) * kDragFactor * v.x * v.x, -Mathf.Sign(v.y) * kDragFactor * v.y * v.y,
                           -Mathf.Sign(v.z) * kDragFactor * v.z * v.z);
    }

    // One motion step of a ball; true when it crossed a cushion and was bounced.
    public void StepBall(PoolBall ball, float dt)
    {
        ball.moving = true;
        Vector3 a = ball.acceleration;
        Vector3 u = ball.velocity;
        ball.velocity = (u + dt * a) * kDamping;
        ball.SetPosition(ball.transform.position + u * dt);
        ball.acceleration = Drag(ball.velocity);
        float r = ball.sphere != null ? ball.sphere.radius : 0f;
        if (r > 0f)
            ball.transform.Rotate(new Vector3(ball.velocity.z / r, 0f, -ball.velocity.x / r), Space.World);
        if (ball == cueBall && cuePick != null)
            cuePick.transform.position = ball.transform.position;
        int side = CrossedCushion(ball);
        if (side != 0)
            BounceOffCushion(ball, side);
    }

    public IEnumerator BallMotionRoutine(PoolBall ball)
    {
        if (ball == cueBall)
        {
            StopCoroutine(kSettleRoutine);
            StartCoroutine(kFollowRoutine);
        }
        movingBalls += 1;
        while (true)
        {
            StepBall(ball, Time.deltaTime);
            yield return s_FixedStep;
            if (!ball.onTable)
            {
                yield return new WaitForSeconds(pocketDropTime);
                break;
            }
            if (!(ball.velocity.sqrMagnitude > kStopSpeedSquared))
                break;
        }
        ball.moving = false;
        movingBalls -= 1;
        if (movingBalls == 0)
        {
            if (cueBall != null && cueBall.pocketed)
                yield return new WaitForSeconds(pocketDropTime);
            EndShot();
        }
    }

    public void OnBallTrigger(PoolBall ball, Collider other)
    {
        if (ball == null || other == null)
            return;
        PoolBall q = other.GetComponent<PoolBall>();
        if (q != null)
        {
            if (!ball.onTable || !q.onTable)
                return;
            SceneSound.PlayAtCamera(ballClickClip);
            if (firstHitBall == null && ball == cueBall)
                firstHitBall = q;
            Vector3 n = Vector3.Normalize(ball.transform.position - q.transform.position);
            Vector3 p1 = Vector3.Project(ball.velocity, n);
            Vector3 t1 = ball.velocity - p1;
            Vector3 p2 = Vector3.Project(q.velocity, -n);
            Vector3 after = kContactKeep * (t1 + p2);
            ball.acceleration += (after - ball.velocity) / Time.fixedDeltaTime;
            if (!ball.moving)
                StartMotion(ball);
        }
        else if (other.gameObject.name == ArcadeSceneNames.PoolPocket)
        {
            SceneSound.PlayAtCamera(pocketClip);
            PocketBall(ball, other.gameObject);
        }
    }

    public void OnBallCollision(PoolBall ball, Collision collision)
    {
        Debug.LogWarning("PoolBall " + ball.number + " collided with " +
                         (collision != null && collision.collider != null ? collision.collider.name : "(nothing)") +
                         "; the pool balls move by the game's own physics.", ball);
    }

    public void PocketBall(PoolBall ball, GameObject pocket)
    {
        float slideTime = pocketDropTime / ball.velocity.magnitude;
        ball.pocketed = true;
        ball.onTable = false;
        ball.velocity = Vector3.zero;
        if (rack != null)
            rack.FadeBall(ball.number, rackDimAlpha);
        ball.StartDropAnimation(pocket.transform.position + kPocketDepth * Vector3.down, slideTime, pocketDropTime);
        if (ball == cueBall)
            cameraPivot = tableCenter;
    }
}
