// The drivers of the overlay runs: one fades the whole picture to black over 1 s, the other
// starts black and brings the scene back over 1 s.
using CorvaEngine;

public class TweenFadeDriver : MonoBehaviour
{
    void Start()
    {
        Tweener.CreateOverlay();
        Tweener.OverlayFadeTo(1f, 1f);
    }
}
