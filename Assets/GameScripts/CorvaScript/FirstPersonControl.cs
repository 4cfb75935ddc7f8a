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
        Vector3 movement = movePad != null ? WalkInput.PadMovement(thisTransform, movePad.position, forwardSpeed, backwardSpeed, sidestepSpeed) : Vector3.zero;
        movement = WalkInput.KeyMovement(thisTransform, movement, forwardSpeed, backwardSpeed, sidestepSpeed);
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
            turn = WalkInput.TiltTurn(Input.acceleration, tiltPositiveYAxis, tiltNegativeYAxis, tiltXAxisMinimum);
        WalkInput.ApplyTurn(thisTransform, cameraPivot, WalkInput.KeyTurn(turn), rotationSpeed);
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
}
