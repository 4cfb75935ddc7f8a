// The puck's stepping and the paddles' strikes: explicit Euler with a light drag, walls that reflect
// and push inward, goal mouths in the middle of each end, and strikes that a fast paddle makes by
// its whole path between two frames.
using CorvaEngine;

public partial class AirHockeyTable
{
    public const float kContactDistance = 0.3f;
    public const float kMovingTravel = 0.05f;
    public const float kHitLockSeconds = 0.5f;
    // Single-precision values: 0x3F7FFF58 (one part in 100 000 per step) and 0x3DFFFFFF, just
    // below 0.125, so a puck centred on a goal post's line bounces.
    public const float kDrag = 0.99999f;
    public const float kGoalMouth = 0.12499999f;
    public const float kWallTest = 0.65f;
    public const float kEndTest = 1.5f;

    // The contact distance: to the paddle's whole path when it moved at least 0.05 since its
    // previous position, else to where it is.
    public float ContactDistance(TablePaddle paddle)
    {
        Vector3 c = paddle.GetPosition();
        Vector3 previous = paddle.GetPreviousPosition();
        Vector3 p = puck.GetPosition();
        if ((c - previous).magnitude >= kMovingTravel)
            return GameUtils.DistanceToSegment(p, previous, c);
        return (p - c).magnitude;
    }

    public bool PaddleTouchesPuck(TablePaddle paddle)
    {
        if (puck == null)
            return false;
        return ContactDistance(paddle) < kContactDistance;
    }

    public void StrikePuck(TablePaddle paddle)
    {
        Vector3 c = paddle.GetPosition();
        Vector3 previous = paddle.GetPreviousPosition();
        Vector3 p = puck.GetPosition();
        float travel = (c - previous).magnitude;
        float apart = (p - c).magnitude;
        Vector3 n = p - c;
        n.y = 0f;
        n = n.normalized;
        if (!paddle.canHit)
        {
            if (apart < kContactDistance)
                puck.PlaceAt(p + n * (kContactDistance - apart));
            return;
        }
        SceneSound.PlayAtCamera(paddleHitClip);
        if (travel < kMovingTravel)
        {
            puck.SetVelocity(Vector3.Reflect(puck.GetVelocity(), n));
            puck.SetForce(puck.GetForce() + n * 100f);
            if (apart < kContactDistance)
                puck.PlaceAt(p + n * (kContactDistance - apart));
            paddle.DisableHitFor(kHitLockSeconds);
            return;
        }
        float d = ContactDistance(paddle);
        float ratio = StrikeRatio(d);
        Vector3 moveDir = (c - previous).normalized;
        Vector3 toPuck = (p - previous).normalized;
        Vector3 side = Vector3.Cross(Vector3.Cross(moveDir, toPuck), moveDir);
        Vector3 direction = ratio <= 0.25f ? (p - c).normalized : moveDir * ratio + side * (1f - ratio);
        direction.y = 0f;
        direction = direction.normalized;
        float impulse = StrikeImpulse(ratio, travel / Time.deltaTime);
        puck.SetVelocity(direction * puck.GetVelocity().magnitude);
        puck.SetForce(puck.GetForce() + direction * impulse);
        if (apart < kContactDistance)
            puck.PlaceAt(p + direction * (kContactDistance - apart + 0.01f));
        paddle.DisableHitFor(kHitLockSeconds);
    }

    // 0.5 for a central contact, towards 0 for a grazing one.
    public static float StrikeRatio(float contactDistance)
    {
        return Mathf.Acos(contactDistance / kContactDistance) / (float)System.Math.PI;
    }

    public static float StrikeImpulse(float ratio, float paddleSpeed)
    {
        return Mathf.Clamp(ratio * 25f * paddleSpeed * paddleSpeed * 0.5f, 100f, 500f);
    }

    // What the puck met in a step that ends at offset b from the centre: a wall (its normal and
    // its line in table offsets), a goal, or nothing.
    public enum StepOutcome
    {
        None,
        WallPositiveZ,
        WallNegativeZ,
        OpponentEnd,
        PlayerEnd,
        OpponentGoal,
        PlayerGoal,
    }

    public static StepOutcome Classify(Vector2 b)
    {
        if (b.y > kWallTest)
            return StepOutcome.WallPositiveZ;
        if (b.y < -kWallTest)
            return StepOutcome.WallNegativeZ;
        if (b.x < -kEndTest && Mathf.Abs(b.y) > kGoalMouth)
            return StepOutcome.OpponentEnd;
        if (b.x > kEndTest && Mathf.Abs(b.y) > kGoalMouth)
            return StepOutcome.PlayerEnd;
        if (-kGoalMouth < b.y && b.y < kGoalMouth && b.x < -kEndTest)
            return StepOutcome.OpponentGoal;
        if (-kGoalMouth < b.y && b.y < kGoalMouth && b.x > kEndTest)
            return StepOutcome.PlayerGoal;
        return StepOutcome.None;
    }

    void WallOf(StepOutcome outcome, out Vector3 normal, out Vector2 from, out Vector2 to)
    {
        Vector3 right = tableRoot != null ? tableRoot.right : Vector3.right;
        Vector3 forward = tableRoot != null ? tableRoot.forward : Vector3.forward;
        switch (outcome)
        {
            case StepOutcome.WallPositiveZ:
                normal = right;
                from = new Vector2(-1.6f, 0.64f);
                to = new Vector2(1.6f, 0.64f);
                break;
            case StepOutcome.WallNegativeZ:
                normal = -right;
                from = new Vector2(-1.6f, -0.64f);
                to = new Vector2(1.6f, -0.64f);
                break;
            case StepOutcome.OpponentEnd:
                normal = forward;
                from = new Vector2(-1.49f, -0.75f);
                to = new Vector2(-1.49f, 0.75f);
                break;
            default:
                normal = -forward;
                from = new Vector2(1.49f, -0.75f);
                to = new Vector2(1.49f, 0.75f);
                break;
        }
    }

    public void StepPuck()
    {
        if (puck == null)
            return;
        float dt = Time.deltaTime;
        Vector3 w = puck.GetVelocity();
        Vector3 p0 = puck.GetPosition();
        Vector3 velocity = (w + dt * puck.GetForce()) * kDrag;
        if (velocity.sqrMagnitude > maxPuckSpeed * maxPuckSpeed)
            velocity = velocity.normalized * maxPuckSpeed;
        puck.SetVelocity(velocity);
        Vector3 p1 = p0 + dt * w;
        puck.SetForce(Vector3.zero);
        Vector2 a = new Vector2(p0.x - tableCenter.x, p0.z - tableCenter.z);
        Vector2 b = new Vector2(p1.x - tableCenter.x, p1.z - tableCenter.z);
        StepOutcome outcome = Classify(b);
        switch (outcome)
        {
            case StepOutcome.OpponentGoal:
                puck.SetPosition(p1);
                Goal(0);
                return;
            case StepOutcome.PlayerGoal:
                puck.SetPosition(p1);
                Goal(1);
                return;
            case StepOutcome.None:
                puck.SetPosition(p1);
                return;
        }
        SceneSound.PlayAtCamera(wallHitClip);
        Vector3 normal;
        Vector2 from, to;
        WallOf(outcome, out normal, out from, out to);
        Vector2 hit = GameUtils.IntersectLines(a, b, from, to);
        Vector3 placed;
        if (float.IsNaN(hit.x) || float.IsNaN(hit.y))
            placed = new Vector3(Mathf.Clamp(p1.x, tableCenter.x - kEndTest, tableCenter.x + kEndTest), p1.y,
                                 Mathf.Clamp(p1.z, tableCenter.z - kWallTest, tableCenter.z + kWallTest));
        else
            placed = new Vector3(hit.x + tableCenter.x, p1.y, hit.y + tableCenter.z);
        puck.SetVelocity(Vector3.Reflect(puck.GetVelocity(), normal) * 0.8f);
        puck.SetForce(puck.GetForce() + normal * 10f);
        puck.PlaceAt(placed);
    }
}
