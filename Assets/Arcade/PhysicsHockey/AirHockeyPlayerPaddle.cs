// The player's paddle of the physics air-hockey table: hands every held touch's ray to the puck,
// which moves the paddle and strikes with it.
using System;
using CorvaEngine;

public class AirHockeyPlayerPaddle : MonoBehaviour
{
    // Installed by the puck at its start; until then a touch does nothing.
    public Action<AirHockeyPlayerPaddle, Ray> onTouch;
    public float halfWidth = 0.65f;

    // Sent by the camera controller every frame a finger stays on the paddle.
    void TouchHeld(Ray ray)
    {
        if (onTouch != null)
            onTouch(this, ray);
    }

    public void SetHidden(bool hidden)
    {
        Renderer shown = GetComponent<Renderer>();
        if (shown != null)
            shown.enabled = !hidden;
    }
}
