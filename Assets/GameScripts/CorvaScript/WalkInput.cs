// How a first-person walker reads its inputs: the move pad's direction on the ground, the W, A, S,
// D keys over it, the device's tilt as a turn and the arrow keys over that. The character scripts'
// walker and the arcade's walker with pads of its own read them alike; each assembly compiles this
// file for itself, so the class stays internal to each.
using CorvaEngine;

internal static class WalkInput
{
    // The pad's direction on the ground, at the speed of its larger axis: a diagonal side-steps.
    public static Vector3 PadMovement(Transform walker, Vector2 pad, float forwardSpeed, float backwardSpeed, float sidestepSpeed)
    {
        Vector3 movement = walker.TransformDirection(new Vector3(pad.x, 0f, pad.y));
        movement.y = 0f;
        movement.Normalize();
        float ax = Mathf.Abs(pad.x), ay = Mathf.Abs(pad.y);
        if (ax >= ay)
            movement *= sidestepSpeed * ax;
        else if (pad.y > 0f)
            movement *= forwardSpeed * ay;
        else
            movement *= backwardSpeed * ay;
        return movement;
    }

    // Each key replaces the pad's movement; A and D are asked last, so they win over W and S.
    public static Vector3 KeyMovement(Transform walker, Vector3 movement, float forwardSpeed, float backwardSpeed, float sidestepSpeed)
    {
        if (Input.GetKey(KeyCode.W))
            movement = forwardSpeed * walker.TransformDirection(new Vector3(0f, 0f, 1f));
        else if (Input.GetKey(KeyCode.S))
            movement = backwardSpeed * walker.TransformDirection(new Vector3(0f, 0f, -1f));
        if (Input.GetKey(KeyCode.A))
            movement = sidestepSpeed * walker.TransformDirection(new Vector3(-1f, 0f, 0f));
        else if (Input.GetKey(KeyCode.D))
            movement = sidestepSpeed * walker.TransformDirection(new Vector3(1f, 0f, 0f));
        return movement;
    }

    // The device held face up and tilted: x beyond its ranges pitches, y beyond the dead band turns,
    // the same amount either way (the band's width is taken off the size, not off the signed value).
    public static Vector2 TiltTurn(Vector3 acceleration, float positiveYAxis, float negativeYAxis, float xAxisMinimum)
    {
        Vector2 turn = Vector2.zero;
        if (acceleration.z < 0f && acceleration.x < 0f)
        {
            float tilt = Mathf.Abs(acceleration.x);
            if (tilt >= positiveYAxis)
                turn.y = (tilt - positiveYAxis) / (1f - positiveYAxis);
            else if (tilt <= negativeYAxis)
                turn.y = -(negativeYAxis - tilt) / negativeYAxis;
        }
        float sideways = Mathf.Abs(acceleration.y);
        if (sideways >= xAxisMinimum)
            turn.x = -Mathf.Sign(acceleration.y) * (sideways - xAxisMinimum) / (1f - xAxisMinimum);
        return turn;
    }

    // The arrow keys replace the turn on their axis.
    public static Vector2 KeyTurn(Vector2 turn)
    {
        if (Input.GetKey(KeyCode.Left))
            turn.x = -1f;
        else if (Input.GetKey(KeyCode.Right))
            turn.x = 1f;
        if (Input.GetKey(KeyCode.Up))
            turn.y = 1f;
        else if (Input.GetKey(KeyCode.Down))
            turn.y = -1f;
        return turn;
    }

    // A turn input scaled by the walker's rotation speeds over the frame: the body turns about the
    // world's up axis, the camera pivot pitches.
    public static void ApplyTurn(Transform walker, Transform cameraPivot, Vector2 turn, Vector2 rotationSpeed)
    {
        turn.x *= rotationSpeed.x;
        turn.y *= rotationSpeed.y;
        turn *= Time.deltaTime;
        walker.Rotate(0f, turn.x, 0f, Space.World);
        if (cameraPivot != null)
            cameraPivot.Rotate(-turn.y, 0f, 0f);
    }
}
