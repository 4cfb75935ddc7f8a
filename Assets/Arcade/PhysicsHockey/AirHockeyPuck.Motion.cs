// The puck's own motion, stepped with the physics: friction and the speed limits, one sphere cast
// along the step, and what a hit does by the hit collider's name; the bounce; and the player's
// paddle strike, a sphere cast along the paddle's move.
using CorvaEngine;

public partial class AirHockeyPuck
{
    // The far corners of the paddle's reach are cut over the outer 0.65 - 0.57 of its width.
    public const float kReachNear = 0.2f;
    public const float kReachFar = 1.48f;
    public const float kCornerStart = 0.57f;
    public const float kCornerWidth = 0.07999998f;
    public const float kClearance = 1.1f;
    public const float kStrikeGain = 20f;

    void FixedUpdate()
    {
        StepPuck(Time.deltaTime);
    }

    public void StepPuck(float dt)
    {
        if (!isActive)
            return;
        velocity -= velocity * friction;
        if (velocity.sqrMagnitude < minPuckSpeed * minPuckSpeed)
            velocity = Vector3.Normalize(velocity) * minPuckSpeed;
        if (velocity.sqrMagnitude > maxPuckSpeed * maxPuckSpeed)
            velocity = Vector3.Normalize(velocity) * maxPuckSpeed;

        Vector3 position = transform.position;
        RaycastHit hit;
        Ray along = new Ray(position, Vector3.Normalize(velocity));
        if (Physics.SphereCast(along, puckRadius, out hit, (velocity * dt).magnitude, castMask))
        {
            OnCastHit(hit, position);
            return;
        }
        if (velocity.y != 0f)
            velocity.y = 0f;
        MoveTo(position + dt * velocity);
    }

    void OnCastHit(RaycastHit hit, Vector3 position)
    {
        Collider collider = hit.collider;
        if (collider == null)
            return;
        string name = collider.name;
        if (name == ArcadeSceneNames.PuckWall)
        {
            Bounce(Vector3.Normalize(collider.ClosestPointOnBounds(position) - position));
        }
        else if (name == ArcadeSceneNames.PuckOpponentPaddle || name == ArcadeSceneNames.PuckPlayerPaddle)
        {
            Bounce(Vector3.Normalize(collider.transform.position - position));
            SceneSound.PlayAtCamera(paddleHitClip);
        }
        else if (name == ArcadeSceneNames.PuckGoal)
        {
            velocity = Vector3.zero;
            MoveTo(hit.point);
            SceneSound.PlayAtCamera(goalClip);
            PuckGoalMarker marker = collider.GetComponent<PuckGoalMarker>();
            int side = marker != null ? marker.side : 0;
            if (side == PuckGoalMarker.PlayerSide)
            {
                SetPlayerLives(playerLives - 1);
                StartCoroutine(FlashTextRoutine(playerLivesText));
            }
            else if (side == PuckGoalMarker.OpponentSide)
            {
                SetOpponentLives(opponentLives - 1);
                StartCoroutine(FlashTextRoutine(opponentLivesText));
            }
            AfterGoal();
        }
    }

    void MoveTo(Vector3 position)
    {
        Rigidbody body = GetComponent<Rigidbody>();
        if (body != null)
            body.MovePosition(position);
        else
            transform.position = position;
    }

    // The direction mirrored on the normal; the speed kept.
    public void Bounce(Vector3 normal)
    {
        float speed = velocity.magnitude;
        Vector3 d = Vector3.Normalize(velocity);
        Vector3 r = d - 2f * Vector3.Dot(d, normal) * normal;
        velocity = Vector3.Normalize(r) * speed;
    }

    // The paddle's reach in its parent's space: a strip across the table whose far corners are cut.
    public static Vector3 ClampReach(Vector3 local, float halfWidth)
    {
        float x = Mathf.Clamp(local.x, -halfWidth, halfWidth);
        float zMax = kReachFar - 2f * Mathf.Clamp(Mathf.Abs(x) - kCornerStart, 0f, kCornerWidth);
        return new Vector3(x, local.y, Mathf.Clamp(local.z, kReachNear, zMax));
    }

    public void StrikeWithPaddle(AirHockeyPlayerPaddle paddle, Ray ray)
    {
        if (inputLocked || paddle == null)
            return;
        Transform parent = paddle.transform.parent;
        Vector3 o = paddle.transform.position;
        Vector3 up = parent != null ? parent.up : Vector3.up;
        Plane plane = new Plane(up, o);
        float enter;
        if (!plane.Raycast(ray, out enter))
            return;
        Vector3 t = ray.GetPoint(enter);
        if (!Finite(t))
            return;
        if (parent != null)
            t = parent.TransformPoint(ClampReach(parent.InverseTransformPoint(t), paddle.halfWidth));
        else
            t = ClampReach(t, paddle.halfWidth);

        Vector3 dir = Vector3.Normalize(t - o);
        float dist = Vector3.Distance(o, t);
        Vector3 to = new Vector3(t.x, o.y, t.z);
        Rigidbody paddleBody = paddle.GetComponent<Rigidbody>();
        if (paddleBody != null)
            paddleBody.MovePosition(to);
        else
            paddle.transform.position = to;

        RaycastHit hit;
        if (!Physics.SphereCast(new Ray(o, dir), paddleRadius, out hit, dist))
            return;
        if (hit.collider == null || hit.collider != GetComponent<Collider>() || strikeLocked)
            return;
        strikeLocked = true;
        Invoke("EndStrikeCooldown", strikeCooldown);
        Vector3 contact = o + dir * hit.distance;
        Vector3 puckAt = transform.position;
        Vector3 q = new Vector3(puckAt.x, contact.y, puckAt.z);
        Vector3 n = Vector3.Normalize(q - contact);
        Vector3 side = Vector3.Cross(Vector3.Cross(dir, n), dir);
        MoveTo(puckAt + side * kClearance * (paddleRadius + puckRadius) + dir * dist);
        velocity = n * velocity.magnitude * Mathf.Max(dist * kStrikeGain, 1f);
        SceneSound.PlayAtCamera(paddleHitClip);
    }

    static bool Finite(Vector3 v)
    {
        return !float.IsNaN(v.x) && !float.IsInfinity(v.x) && !float.IsNaN(v.y) && !float.IsInfinity(v.y) &&
               !float.IsNaN(v.z) && !float.IsInfinity(v.z);
    }
}
