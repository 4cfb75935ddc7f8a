// Pointer input over the arcade view: dragging orbits the camera around the viewed stop within the
// view's limits, releasing glides it back; and the idle sway of the rig before the player starts.
using System;
using System.Collections;
using CorvaEngine;

public partial class ArcadeSceneController
{
    const float kOrbitThreshold = 0.01f;
    const float kYawPerScreen = 100f;
    const float kPitchPerScreen = 50f;
    const float kGlideSeconds = 0.5f;
    const float kSwaySpeed = 0.5f;

    public Action<float, float> tapHandlers;
    public Action<float, float> releaseHandlers;
    public Action<float, float> dragHandlers;

    public float swayLimitX = 4.0f;
    public float swayLimitY = 2.0f;
    public float swayAccumulatorX;
    public float swayAccumulatorY;
    public float swayDirectionX = 1.0f;
    public float swayDirectionY = 1.0f;

    public Action<float, float> TapHandlers { get { return tapHandlers; } set { tapHandlers = value; } }
    public Action<float, float> ReleaseHandlers { get { return releaseHandlers; } set { releaseHandlers = value; } }
    public Action<float, float> DragHandlers { get { return dragHandlers; } set { dragHandlers = value; } }

    static void IgnorePointer(float x, float y)
    {
    }

    public void HandlePointer(POINTER_INFO pointer)
    {
        if (pointer.hitCamera == null || pointer.hitCamera != Camera.main)
            return;
        float dx = pointer.position.x - pointer.pressPosition.x;
        float dy = pointer.position.y - pointer.pressPosition.y;
        switch (pointer.pointerEvent)
        {
            case PointerEvent.DownMove:
                Call(dragHandlers, dx, dy);
                break;
            case PointerEvent.Up:
            case PointerEvent.UpElsewhere:
                Call(releaseHandlers, dx, dy);
                break;
            case PointerEvent.Click:
                Call(tapHandlers, pointer.position.x, pointer.position.y);
                break;
        }
    }

    static void Call(Action<float, float> handlers, float a, float b)
    {
        if (handlers != null && !float.IsNaN(a) && !float.IsNaN(b))
            handlers(a, b);
    }

    bool OrbitAllowed()
    {
        return viewMode == ViewMode.Tour && orbitEnabled && (cameraController == null || !cameraController.closeUpActive) &&
               !DollyIsMoving() && !flyInBusy && (currentPanel == null || currentPanel.activeSelf);
    }

    static float DragScale(float portraitSide, float fallback)
    {
        return portraitSide > 0f ? portraitSide : (fallback > 0f ? fallback : 1f);
    }

    // The orbit angles of a drag, clamped by the camera controller and the view's own limits;
    // false when the drag is too small to count.
    bool OrbitAngles(float dx, float dy, out float yaw, out float pitch)
    {
        yaw = pitch = 0f;
        float ax = dx / DragScale(OrientationManager.GetPortraitScreenWidth(), Screen.width);
        float ay = dy / DragScale(OrientationManager.GetPortraitScreenHeight(), Screen.height);
        if (Mathf.Abs(ax) < kOrbitThreshold && Mathf.Abs(ay) < kOrbitThreshold)
            return false;
        StopAllCoroutines();
        yaw = ax * kYawPerScreen + (cameraController == null ? 0f : cameraController.storedYaw);
        pitch = ay * kPitchPerScreen + (cameraController == null ? 0f : cameraController.storedPitch);
        if (cameraController != null)
            cameraController.ClampOrbitAngles(ref yaw, ref pitch);
        return true;
    }

    public static void ApplyViewKindLimits(int kind, ref float yaw, ref float pitch)
    {
        switch (kind)
        {
            case 1: yaw = Mathf.Clamp(yaw, -32f, 22f); break;
            case 2: pitch = Mathf.Min(pitch, 19f); break;
            case 3: yaw = Mathf.Min(yaw, 18f); pitch = Mathf.Min(pitch, 15f); break;
            case 5: yaw = Mathf.Max(yaw, -28f); pitch = Mathf.Min(pitch, 20f); break;
            case 6: pitch = Mathf.Min(pitch, 15f); break;
            case 7: pitch = Mathf.Min(pitch, 16f); break;
        }
    }

    void OrbitDrag(float dx, float dy)
    {
        if (!OrbitAllowed())
            return;
        float yaw, pitch;
        if (!OrbitAngles(dx, dy, out yaw, out pitch))
            return;
        if (cameraController != null)
            cameraController.ResetCameraPose();
        if (viewKind != 4)
        {
            ApplyViewKindLimits(viewKind, ref yaw, ref pitch);
            if (IsAtHomeView())
            {
                yaw = -yaw;
                pitch = -pitch;
            }
        }
        PlaceRig(yaw, pitch);
    }

    void OrbitRelease(float dx, float dy)
    {
        if (!OrbitAllowed())
            return;
        float yaw, pitch;
        if (!OrbitAngles(dx, dy, out yaw, out pitch))
            return;
        ApplyViewKindLimits(viewKind, ref yaw, ref pitch);
        StartCoroutine(Glide(yaw, pitch));
    }

    // Kind 4 slides the rig instead of turning it; every other kind turns it about the view target.
    void PlaceRig(float yaw, float pitch)
    {
        if (cameraRig == null)
            return;
        Transform rig = cameraRig.transform;
        if (viewKind == 4)
        {
            float side = Mathf.Clamp(yaw, -40f, 15f);
            rig.Translate(new Vector3(side * -0.2f, Mathf.Clamp(pitch, -40f, 10f) * -0.2f,
                                      side * -0.01f + Mathf.Clamp(pitch, 0f, 15f) * 0.1f), Space.World);
            rig.LookAt(viewTarget);
            return;
        }
        rig.RotateAround(viewTarget, Vector3.up, yaw);
        rig.RotateAround(viewTarget, rig.right, -pitch);
    }

    public static float NormaliseYaw(float yaw)
    {
        yaw %= 360f;
        if (yaw < 0f)
            yaw += 360f;
        if (yaw > 180f)
            yaw -= 360f;
        return yaw;
    }

    IEnumerator Glide(float yaw0, float pitch0)
    {
        if (IsAtHomeView() && cameraController != null)
        {
            cameraController.SetOrbitAngles(yaw0, pitch0);
            while (!DollyIsMoving())
                yield return s_EndOfFrame;
            cameraController.storedYaw = NormaliseYaw(cameraController.storedYaw);
            cameraController.GetOrbitAngles(out yaw0, out pitch0);
        }
        float t = 0f;
        while (t < kGlideSeconds && cameraController != null &&
               (cameraController.closeUpActive || viewMode == ViewMode.Tour) && !cameraController.IsTweening())
        {
            float share = (kGlideSeconds - t) / kGlideSeconds;
            cameraController.storedYaw = yaw0 * share;
            cameraController.storedPitch = pitch0 * share;
            cameraController.ResetCameraPose();
            PlaceRig(cameraController.storedYaw, cameraController.storedPitch);
            yield return s_EndOfFrame;
            t += Time.deltaTime;
        }
    }

    // Before the player starts, the rig swings slowly between its limits.
    void Sway(float frameTime)
    {
        if (viewMode != ViewMode.NotStarted || cameraRig == null)
            return;
        float signX = Mathf.Sign(swayDirectionX);
        float signY = Mathf.Sign(swayDirectionY);
        cameraRig.transform.Rotate(signX * frameTime * kSwaySpeed, signY * frameTime * kSwaySpeed, 0f);
        swayAccumulatorX += signX * frameTime;
        swayAccumulatorY += signY * frameTime;
        if (Mathf.Abs(swayAccumulatorX) > swayLimitX)
            swayDirectionX = -swayDirectionX;
        if (Mathf.Abs(swayAccumulatorY) > swayLimitY)
            swayDirectionY = -swayDirectionY;
    }
}
