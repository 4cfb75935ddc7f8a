// The pool game's pointer input: a press on the cue ball's pick volume aims (pull back, the shot goes
// from the drag point through the ball) and the release shoots; a press elsewhere orbits and zooms
// the table camera.
using CorvaEngine;

public partial class PoolGame
{
    public const float kPickReach = 10f;
    public const float kNoShotSquared = 0.01f;

    public void OnPointer(POINTER_INFO pointer)
    {
        if (pointer.hitCamera != Camera.main || inputLocked)
            return;
        switch (pointer.pointerEvent)
        {
            case PointerEvent.Down:
                BeginAim(pointer);
                break;
            case PointerEvent.DownMove:
                Drag(pointer);
                break;
            case PointerEvent.Up:
            case PointerEvent.UpElsewhere:
                Release(pointer);
                break;
            case PointerEvent.Click:
                CancelAim();
                break;
        }
    }

    public void BeginAim(POINTER_INFO pointer)
    {
        if (inputLocked || movingBalls != 0 || cuePick == null || cueBall == null)
        {
            aiming = false;
            return;
        }
        cuePick.transform.position = cueBall.transform.position;
        RaycastHit hit;
        aiming = cuePick.Raycast(pointer.currentRay, out hit, kPickReach);
    }

    public void CancelAim()
    {
        aiming = false;
        if (aimIndicator != null)
            aimIndicator.Hide(true);
    }

    // The shot for a pointer ray: false when the drag point is on the ball (within 0.1 of its centre).
    public bool ShotVector(Ray ray, out Vector3 d, out float power)
    {
        d = Vector3.zero;
        power = 0f;
        if (cueBall == null)
            return false;
        Vector3 pickAt = cuePick != null ? cuePick.transform.position : cueBall.transform.position;
        Plane plane = new Plane(Vector3.up, pickAt);
        float enter;
        if (plane.Raycast(ray, out enter))
        {
            Vector3 h = ray.GetPoint(enter);
            d = cueBall.transform.position - h;
            if (!(d.sqrMagnitude >= kNoShotSquared))
                return false;
            power = Mathf.Clamp(d.magnitude * shotPowerPerUnit, minShotPower, maxShotPower);
            return true;
        }
        d = Vector3.Normalize(new Vector3(ray.direction.x, 0f, ray.direction.z));
        power = maxShotPower;
        return d.sqrMagnitude > 0f;
    }

    public void Drag(POINTER_INFO pointer)
    {
        if (aiming)
        {
            Vector3 d;
            float power;
            if (!ShotVector(pointer.currentRay, out d, out power))
            {
                if (aimIndicator != null)
                    aimIndicator.Hide(true);
                return;
            }
            if (aimIndicator == null)
                return;
            aimIndicator.Hide(false);
            aimIndicator.PointAlong(d);
            aimIndicator.SetColor(Color.Lerp(Color.green, Color.red, (power - 1.0f) / 600f));
            return;
        }
        StopCoroutine(kSettleRoutine);
        float width = GameUtils.GetScreenWidth(), height = GameUtils.GetScreenHeight();
        float zoom = height > 0f ? pointer.movement.y / height * zoomSpeed : 0f;
        float yaw = width > 0f ? pointer.movement.x / width * orbitSpeed : 0f;
        if (float.IsNaN(zoom) || float.IsInfinity(zoom) || float.IsNaN(yaw) || float.IsInfinity(yaw))
            return;
        OrbitCamera(zoom, yaw);
    }

    public void Release(POINTER_INFO pointer)
    {
        if (aimIndicator != null)
            aimIndicator.Hide(true);
        firstHitBall = null;
        if (aiming && cueBall != null)
        {
            Vector3 d;
            float power;
            if (ShotVector(pointer.currentRay, out d, out power))
            {
                cueBall.acceleration += power * Vector3.Normalize(d);
                if (!cueBall.moving)
                    StartMotion(cueBall);
            }
        }
        aiming = false;
    }
}
