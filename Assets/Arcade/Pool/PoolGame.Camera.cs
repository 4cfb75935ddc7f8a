// The pool table's camera: an orbit around the pivot whose height and pitch follow the horizontal
// distance, a settle onto the orbit's pose over cameraSettleTime, and a follow while the cue ball
// rolls. Both routines run by name, so that either can stop the other.
using System.Collections;
using CorvaEngine;

public partial class PoolGame
{
    public const string kSettleRoutine = "CameraSettleRoutine";
    public const string kFollowRoutine = "CameraFollowRoutine";
    public const float kFollowSpeed = 0.5f;
    public const float kFollowTurn = 20.0f;
    // One wait for every frame of the camera's routines and one for every step of the balls' motion.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();
    static readonly WaitForFixedUpdate s_FixedStep = new WaitForFixedUpdate();

    static Vector3 Flat(Vector3 v)
    {
        return new Vector3(v.x, 0f, v.z);
    }

    public void OrbitCamera(float zoom, float yaw)
    {
        if (cameraTransform == null || cameraPivot == null)
            return;
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller != null)
            controller.ClearCameraMarkers();
        Vector3 pivot = cameraPivot.position;
        Vector3 offset = Flat(cameraTransform.position) - Flat(pivot);
        Vector3 dir = Vector3.Normalize(offset);
        float dist = offset.magnitude;
        float distance = Mathf.Clamp(dist + zoom, minCameraDistance, maxCameraDistance);
        cameraTransform.position += dir * (distance - dist);
        float t = (distance - minCameraDistance) / (maxCameraDistance - minCameraDistance);
        float height = Mathf.Clamp(Mathf.SmoothStep(minCameraHeight, maxCameraHeight, t), minCameraHeight, maxCameraHeight);
        cameraTransform.position = Flat(cameraTransform.position) + new Vector3(0f, pivot.y + height, 0f);
        cameraTransform.RotateAround(pivot, Vector3.up, yaw);
        float pitch = Mathf.Clamp(Mathf.SmoothStep(minCameraPitch, maxCameraPitch, t), minCameraPitch, maxCameraPitch);
        cameraTransform.RotateAround(cameraTransform.position, cameraTransform.right, pitch - cameraTransform.eulerAngles.x);
        cameraTransform.LookAt(pivot);
    }

    // The pose OrbitCamera (0, 0) would give, the camera left where it was.
    void TargetPose(out Vector3 position, out Quaternion rotation)
    {
        Vector3 was = cameraTransform.position;
        Quaternion turned = cameraTransform.rotation;
        OrbitCamera(0f, 0f);
        position = cameraTransform.position;
        rotation = cameraTransform.rotation;
        cameraTransform.position = was;
        cameraTransform.rotation = turned;
    }

    public void SettleCamera()
    {
        StopCoroutine(kSettleRoutine);
        StopCoroutine(kFollowRoutine);
        StartCoroutine(kSettleRoutine);
    }

    public void FollowCamera()
    {
        StopCoroutine(kSettleRoutine);
        StopCoroutine(kFollowRoutine);
        StartCoroutine(kFollowRoutine);
    }

    public IEnumerator CameraSettleRoutine()
    {
        if (cameraTransform == null || cameraPivot == null)
            yield break;
        Vector3 position;
        Quaternion rotation;
        TargetPose(out position, out rotation);
        float distance = Vector3.Distance(cameraTransform.position, position);
        float angle = Quaternion.Angle(cameraTransform.rotation, rotation);
        float end = Time.time + cameraSettleTime;
        while (Time.time < end)
        {
            yield return s_EndOfFrame;
            if (cameraTransform == null)
                yield break;
            float share = Time.smoothDeltaTime / cameraSettleTime;
            cameraTransform.position = Vector3.MoveTowards(cameraTransform.position, position, distance * share);
            if (angle != 0f)
                cameraTransform.rotation = Quaternion.RotateTowards(cameraTransform.rotation, rotation, angle * share);
        }
        if (cameraTransform != null)
        {
            cameraTransform.position = position;
            cameraTransform.rotation = rotation;
        }
    }

    public IEnumerator CameraFollowRoutine()
    {
        while (true)
        {
            if (cameraTransform != null && cameraPivot != null)
            {
                Vector3 position;
                Quaternion rotation;
                TargetPose(out position, out rotation);
                float distance = Vector3.Distance(cameraTransform.position, position);
                float angle = Quaternion.Angle(cameraTransform.rotation, rotation);
                if (distance != 0f || angle != 0f)
                {
                    cameraTransform.position = Vector3.MoveTowards(cameraTransform.position, position, Time.smoothDeltaTime * kFollowSpeed);
                    if (angle != 0f)
                        cameraTransform.rotation = Quaternion.RotateTowards(cameraTransform.rotation, rotation, Time.smoothDeltaTime * kFollowTurn);
                }
            }
            yield return s_EndOfFrame;
        }
    }
}
