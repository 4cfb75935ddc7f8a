// First-person walking: the move pad (or W, A, S, D) walks and side-steps the character relative
// to its facing, the rotate pad (or, without one, the device's tilt, or the arrow keys) turns it
// about the world's up axis and pitches the camera pivot. Gravity pulls it while airborne, where it
// steers at a quarter of its speed and cannot turn.
using CorvaEngine;

public class FirstPersonControl : MonoBehaviour
{
    // A rotate pad's change of position per frame, in turn inputs.
    const float kRotatePadFactor = 10f;

    public TouchJoystick movePad;
    public TouchJoystick rotatePad;
    public Transform cameraPivot;
    public float forwardSpeed = 4f;
    public float backwardSpeed = 1f;
    public float sidestepSpeed = 1f;
    public float inAirMultiplier = 0.25f;
    public Vector2 rotationSpeed = new Vector2(50f, 25f);
    public float tiltPositiveYAxis = 0.6f;
    public float tiltNegativeYAxis = 0.4f;
    public float tiltXAxisMinimum = 0.1f;
    public Transform thisTransform;
    public CharacterController character;
    public Vector3 velocity;
    public Vector2 lastRotatePadPosition;
    public bool paused;

    public virtual void Update()
    {
        if (paused || thisTransform == null || character == null)
            return;
        Vector3 movement = movePad != null ? PadMovement(movePad.position) : Vector3.zero;
        movement = KeyMovement(movement);
        if (!character.isGrounded)
            movement = CharacterSteps.Airborne(movement, ref velocity, inAirMultiplier, false);
        MoveCharacter(CharacterSteps.Motion(movement, velocity));
        if (character.isGrounded)
            velocity = Vector3.zero;

        if (!character.isGrounded)
            return;
        Vector2 turn = Vector2.zero;
        if (rotatePad != null)
        {
            Vector2 pad = rotatePad.position;
            if (pad.x != 0f || pad.y != 0f)
                turn = (pad - lastRotatePadPosition) * kRotatePadFactor;
            lastRotatePadPosition = pad;
        }
        else
            turn = TiltTurn(Input.acceleration);
        turn = KeyTurn(turn);
        turn.x *= rotationSpeed.x;
        turn.y *= rotationSpeed.y;
        turn *= Time.deltaTime;
        thisTransform.Rotate(0f, turn.x, 0f, Space.World);
        if (cameraPivot != null)
            cameraPivot.Rotate(-turn.y, 0f, 0f);
    }

    public virtual void OnEndGame()
    {
        CharacterSteps.DisablePads(movePad, rotatePad);
        enabled = false;
    }

    public virtual void Start()
    {
        thisTransform = transform;
        character = GetComponent<CharacterController>();
        CharacterSteps.PlaceAtSpawn(thisTransform);
    }

    public virtual void SetPaused(bool value)
    {
        paused = value;
    }

    // The controller's move of this frame; tests record it.
    protected virtual void MoveCharacter(Vector3 motion)
    {
        character.Move(motion);
    }

    // The pad's direction on the ground, at the speed of its larger axis: a diagonal side-steps.
    Vector3 PadMovement(Vector2 pad)
    {
        Vector3 movement = thisTransform.TransformDirection(new Vector3(pad.x, 0f, pad.y));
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
    Vector3 KeyMovement(Vector3 movement)
    {
        if (Input.GetKey(KeyCode.W))
            movement = forwardSpeed * thisTransform.TransformDirection(new Vector3(0f, 0f, 1f));
        else if (Input.GetKey(KeyCode.S))
            movement = backwardSpeed * thisTransform.TransformDirection(new Vector3(0f, 0f, -1f));
        if (Input.GetKey(KeyCode.A))
            movement = sidestepSpeed * thisTransform.TransformDirection(new Vector3(-1f, 0f, 0f));
        else if (Input.GetKey(KeyCode.D))
            movement = sidestepSpeed * thisTransform.TransformDirection(new Vector3(1f, 0f, 0f));
        return movement;
    }

    // The device held face up and tilted: x beyond its ranges pitches, y beyond the dead band turns,
    // the same amount either way (the band's width is taken off the size, not off the signed value).
    Vector2 TiltTurn(Vector3 acceleration)
    {
        Vector2 turn = Vector2.zero;
        if (acceleration.z < 0f && acceleration.x < 0f)
        {
            float tilt = Mathf.Abs(acceleration.x);
            if (tilt >= tiltPositiveYAxis)
                turn.y = (tilt - tiltPositiveYAxis) / (1f - tiltPositiveYAxis);
            else if (tilt <= tiltNegativeYAxis)
                turn.y = -(tiltNegativeYAxis - tilt) / tiltNegativeYAxis;
        }
        float sideways = Mathf.Abs(acceleration.y);
        if (sideways >= tiltXAxisMinimum)
            turn.x = -Mathf.Sign(acceleration.y) * (sideways - tiltXAxisMinimum) / (1f - tiltXAxisMinimum);
        return turn;
    }

    static Vector2 KeyTurn(Vector2 turn)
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
}
