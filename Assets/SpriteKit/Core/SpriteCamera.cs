// The kit's camera component: after a change of screen shape it resets its camera's aspect and
// matrices, keeps the camera's pixel size and has every sprite, text and anchor drawn through that
// camera apply it again.
using CorvaEngine;

public class SpriteCamera : MonoBehaviour
{
    public Camera viewCamera;
    public float pixelWidth;
    public float pixelHeight;

    public void Awake()
    {
        if (viewCamera == null)
            viewCamera = GetComponent<Camera>();
    }

    public void Refresh()
    {
        if (viewCamera == null)
            viewCamera = GetComponent<Camera>();
        if (viewCamera == null)
            return;
        viewCamera.ResetAspect();
        viewCamera.ResetProjectionMatrix();
        viewCamera.ResetWorldToCameraMatrix();
        pixelWidth = viewCamera.pixelWidth;
        pixelHeight = viewCamera.pixelHeight;
        foreach (MonoBehaviour behaviour in FindObjectsOfType(typeof(MonoBehaviour)))
        {
            IRenderCameraUser user = behaviour as IRenderCameraUser;
            if (user != null && user.ViewCamera == viewCamera)
                user.RefreshCamera();
        }
    }
}
