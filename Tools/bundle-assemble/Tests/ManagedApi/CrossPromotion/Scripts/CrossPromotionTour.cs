// Drives the cross-promotion through its natives as the managed binding does: the feeds at frame
// 2, the promo button at the top right at frame 3 and the list opened at frame 90 (unless
// CROSSPROMO_BY_PRESS is set: then only a press on the button opens it); every update logs the
// frame count, so that a paused engine shows as frames that stop.
using System.Runtime.InteropServices;
using CorvaEngine;

public class CrossPromotionTour : MonoBehaviour
{
    [DllImport("__Internal")] static extern void _initCrossSell();
    [DllImport("__Internal")] static extern void _showButton(int corner);
    [DllImport("__Internal")] static extern void _openCrossPromo();

    void Update()
    {
        int frame = Time.frameCount;
        Debug.Log("CrossPromo.Frame " + frame);
        if (frame == 2)
            _initCrossSell();
        if (frame == 3)
            _showButton(1);
        if (frame == 90 && System.Environment.GetEnvironmentVariable("CROSSPROMO_BY_PRESS") == null)
        {
            Debug.Log("CrossPromo.Open");
            _openCrossPromo();
        }
    }
}
