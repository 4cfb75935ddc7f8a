// What sprites, text sprites and screen anchors share: they draw or place through a camera and
// recompute what depends on it when it is applied again.
using CorvaEngine;

public interface IRenderCameraUser
{
    void RefreshCamera();
    void UseCamera(Camera c);
    Camera ViewCamera { get; set; }
}
