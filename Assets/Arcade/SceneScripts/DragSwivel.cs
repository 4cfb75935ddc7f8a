// Lets the player turn an object about its parent's position by dragging anywhere on the screen
// (yaw within [-45, 45] degrees, pitch within [-45, 0]), and turns it back at a steady rate after
// the release.
using System.Collections;
using CorvaEngine;

public class DragSwivel : MonoBehaviour
{
    // One yield object for every frame of its routines (it carries no state), so that they allocate nothing a frame.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();

    public const float kYawLimit = 45f;
    public const float kPitchLimit = -45f;

    public float yawSpeed = 200f;
    public float pitchSpeed = 200f;
    public float returnSpeed = 45f;
    public float baseYaw;
    public float basePitch;
    public float yaw;
    public float pitch;
    public Vector3 homePosition;
    public Quaternion homeRotation = Quaternion.identity;

    void OnEnable()
    {
        Register();
    }

    void OnDisable()
    {
        Unregister();
    }

    public void Register()
    {
        if (UIManager.Exists)
            UIManager.Instance.AddPointerListener(OnPointer);
        homePosition = transform.position;
        homeRotation = transform.localRotation;
    }

    public void Unregister()
    {
        if (UIManager.Exists)
            UIManager.Instance.RemovePointerListener(OnPointer);
    }

    // Pointers of every camera turn it.
    public void OnPointer(POINTER_INFO pointer)
    {
        switch (pointer.pointerEvent)
        {
            case PointerEvent.Down:
                StopAllCoroutines();
                baseYaw = yaw;
                basePitch = pitch;
                break;
            case PointerEvent.Up:
            case PointerEvent.UpElsewhere:
                baseYaw = yaw;
                basePitch = pitch;
                StartCoroutine(ReturnRoutine());
                break;
            case PointerEvent.DownMove:
                Drag(pointer.position.x - pointer.pressPosition.x, pointer.position.y - pointer.pressPosition.y);
                break;
        }
    }

    // Screen points from the press; a drag to the left turns by positive yaw. Before the screen's
    // size is known there is nothing to measure the drag against, and the pose stays.
    public void Drag(float dx, float dy)
    {
        float width = OrientationManager.GetPortraitScreenWidth();
        float height = OrientationManager.GetPortraitScreenHeight();
        if (!(width > 0f) || !(height > 0f))
            return;
        yaw = Mathf.Clamp(-dx / width * yawSpeed + baseYaw, -kYawLimit, kYawLimit);
        pitch = Mathf.Clamp(dy / height * pitchSpeed + basePitch, kPitchLimit, 0f);
        ApplyPose();
    }

    public void ApplyPose()
    {
        transform.position = homePosition;
        transform.localRotation = homeRotation;
        Vector3 pivot = transform.parent != null ? transform.parent.position : Vector3.zero;
        transform.RotateAround(pivot, Vector3.up, yaw);
        transform.RotateAround(pivot, Vector3.right, pitch);
    }

    // Holds the pose, coming home at returnSpeed, until the next press stops it.
    public IEnumerator ReturnRoutine()
    {
        while (yawSpeed != 0f && pitchSpeed != 0f)
        {
            float step = returnSpeed * Time.deltaTime;
            yaw = Mathf.Sign(yaw) * Mathf.Max(Mathf.Abs(yaw) - step, 0f);
            pitch = Mathf.Sign(pitch) * Mathf.Max(Mathf.Abs(pitch) - step, 0f);
            ApplyPose();
            yield return s_EndOfFrame;
        }
    }
}
