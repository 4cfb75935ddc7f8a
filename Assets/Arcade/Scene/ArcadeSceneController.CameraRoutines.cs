// The camera's blends: zooming in or out to the camera's base position under a fading tint, and
// the return to the base from wherever the camera stands. Each blends for half a second, ended
// early by a tween on the camera, and leaves the screen tint clear.
using System.Collections;
using CorvaEngine;

public partial class ArcadeSceneController
{
    // One yield object for every frame of its routines (it carries no state), so that they allocate nothing a frame.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();

    const float kBlendSeconds = 0.5f;
    const float kZoomFadeSeconds = 0.25f;
    const float kZoomFadeStrength = 0.75f;

    // The camera's position at rest, and how far a zoom starts from it.
    public Vector3 cameraBasePosition;
    public Vector3 zoomOffset;

    bool CameraFree()
    {
        return cameraController != null && !cameraController.IsTweening();
    }

    static void SetTint(Color tint)
    {
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("the screen tint");
        if (frontEnd != null)
            frontEnd.SetScreenTint(tint);
    }

    static readonly Color kClear = new Color(0f, 0f, 0f, 0f);

    public IEnumerator ZoomInRoutine()
    {
        return Zoom(-zoomOffset);
    }

    public IEnumerator ZoomOutRoutine()
    {
        return Zoom(zoomOffset);
    }

    IEnumerator Zoom(Vector3 offset)
    {
        if (cameraObject == null)
            yield break;
        Transform camera = cameraObject.transform;
        camera.position = cameraBasePosition + offset;
        float t = 0f;
        do
        {
            camera.position = cameraBasePosition + offset * ((kBlendSeconds - t) / kBlendSeconds);
            if (t < kZoomFadeSeconds)
                SetTint(Color.black * (kZoomFadeStrength * Mathf.Clamp01(1f - t / kZoomFadeSeconds)));
            yield return s_EndOfFrame;
            t += Time.deltaTime;
        } while (t < kBlendSeconds && CameraFree());
        SetTint(kClear);
    }

    public IEnumerator ReturnToBaseRoutine()
    {
        if (cameraObject == null)
            yield break;
        Transform camera = cameraObject.transform;
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("the screen tint");
        Color start = frontEnd == null ? kClear : frontEnd.ScreenTint();
        Vector3 offset = camera.position - cameraBasePosition;
        float t = 0f;
        do
        {
            float share = (kBlendSeconds - t) / kBlendSeconds;
            camera.position = cameraBasePosition + offset * share;
            SetTint(start * share);
            yield return s_EndOfFrame;
            t += Time.deltaTime;
        } while (t < kBlendSeconds && CameraFree());
        SetTint(kClear);
    }
}
