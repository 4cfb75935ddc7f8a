// The alley roll's pointer input: a press marks where along the lane the ball starts, the release
// throws it by how far the finger rose and how far it went sideways.
using CorvaEngine;

public partial class AlleyRollGame
{
    public void OnPointer(POINTER_INFO pointer)
    {
        if (pointer.hitCamera != Camera.main || inputLocked)
            return;
        switch (pointer.pointerEvent)
        {
            case PointerEvent.Down:
                BeginThrow(pointer.currentRay);
                break;
            case PointerEvent.Up:
            case PointerEvent.UpElsewhere:
                Throw(pointer.currentRay);
                break;
        }
    }

    public void BeginThrow(Ray ray)
    {
        if (!Finite(ray.origin) || !Finite(ray.direction))
            return;
        pressRayOrigin = ray.origin;
        Plane lane = new Plane(transform.forward, laneOrigin);
        float enter;
        if (lane.Raycast(ray, out enter))
        {
            float x = ray.GetPoint(enter).x;
            if (!float.IsNaN(x) && !float.IsInfinity(x))
                aimX = x;
        }
    }

    // The force of a swipe that rose by the given height.
    public float ThrowForce(float rise)
    {
        float swipe = rise / kFullSwipeRise;
        return Mathf.Clamp(swipe * (maxThrowForce - minThrowForce) + minThrowForce, minThrowForce, maxThrowForce);
    }

    public AlleyBall Throw(Ray ray)
    {
        if (ballsLeft <= 0 || !Finite(ray.origin) || !Finite(ray.direction))
            return null;
        float rise = ray.origin.y - pressRayOrigin.y;
        if (rise < 0f)
            return null;
        if (hint != null)
            Destroy(hint);
        hint = null;
        float side = (ray.GetPoint(1f).x - pressRayOrigin.x) / kSideSwipeUnit;
        if (ballPrefab == null)
            return null;
        Vector3 start = new Vector3(Mathf.Clamp(aimX, laneOrigin.x - laneHalfWidth, laneOrigin.x + laneHalfWidth), laneOrigin.y, laneOrigin.z);
        GameObject made = (GameObject)Object.Instantiate(ballPrefab, start, Quaternion.identity);
        AlleyBall ball = made.GetComponent<AlleyBall>();
        if (ball != null)
        {
            ball.game = this;
            ball.StartLifetime();
        }
        made.transform.parent = transform;
        ballsInPlay += 1;
        float force = ThrowForce(rise);
        Rigidbody body = made.GetComponent<Rigidbody>();
        if (body != null)
        {
            body.AddForce(throwDirection * force + Vector3.right * (sideForceScale * side));
            body.AddRelativeTorque(throwSpin);
        }
        SetBallsLeft(ballsLeft - 1);
        if (tray != null)
        {
            Transform slot = tray.transform.FindChild(string.Format(ArcadeSceneNames.AlleyTraySlotFormat, ballsLeft));
            if (slot != null)
                Destroy(slot.gameObject);
        }
        SceneSound.PlayAtCamera(Random.Range(0, 2) == 0 ? throwVoiceA : throwVoiceB);
        SceneSound.PlayAtCamera(throwClip);
        return ball;
    }

    static bool Finite(Vector3 v)
    {
        return !float.IsNaN(v.x) && !float.IsInfinity(v.x) && !float.IsNaN(v.y) && !float.IsInfinity(v.y) &&
               !float.IsNaN(v.z) && !float.IsInfinity(v.z);
    }
}
