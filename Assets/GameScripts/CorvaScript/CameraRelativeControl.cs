// Third-person movement relative to a camera's view: the move pad walks along the camera's ground
// directions, the rotate pad turns the camera pivot, a double tap on the rotate pad jumps (the pad
// must be let go before the next jump), and the character faces where it goes.
using CorvaEngine;

public class CameraRelativeControl : MonoBehaviour
{
    public TouchJoystick movePad;
    public TouchJoystick rotatePad;
    public Transform cameraPivot;
    public Transform cameraTransform;
    public Transform thisTransform;
    public CharacterController character;
    public float speed = 5f;
    public float jumpSpeed = 8f;
    public float inAirMultiplier = 0.25f;
    public Vector2 rotationSpeed = new Vector2(50f, 25f);
    public Vector3 velocity;
    public bool canJump = true;

    public virtual void Update()
    {
        if (thisTransform == null || character == null)
            return;
        Vector3 movement = Vector3.zero;
        if (movePad != null && cameraTransform != null)
        {
            Vector2 pad = movePad.position;
            movement = cameraTransform.TransformDirection(new Vector3(pad.x, 0f, pad.y));
            movement.y = 0f;
            movement.Normalize();
            movement *= speed * Mathf.Max(Mathf.Abs(pad.x), Mathf.Abs(pad.y));
        }
        if (!character.isGrounded)
            movement = CharacterSteps.Airborne(movement, ref velocity, inAirMultiplier, false);
        else if (rotatePad != null)
        {
            // Re-armed only while the pad is let go, so one held double tap jumps once.
            if (!rotatePad.IsFingerDown())
                canJump = true;
            if (canJump && rotatePad.tapCount == 2)
            {
                velocity = CharacterSteps.Jump(character, jumpSpeed);
                canJump = false;
            }
        }
        MoveCharacter(CharacterSteps.Motion(movement, velocity));
        if (character.isGrounded)
            velocity = Vector3.zero;

        FaceMovementDirection();

        if (rotatePad != null && cameraPivot != null)
        {
            Vector2 turn = rotatePad.position;
            turn.x *= rotationSpeed.x * Time.deltaTime;
            turn.y *= rotationSpeed.y * Time.deltaTime;
            cameraPivot.Rotate(0f, turn.x, 0f, Space.World);
            cameraPivot.Rotate(turn.y, 0f, 0f);
        }
    }

    public virtual void OnEndGame()
    {
        CharacterSteps.DisablePads(movePad, rotatePad);
        enabled = false;
    }

    public virtual void FaceMovementDirection()
    {
        CharacterSteps.FaceVelocity(thisTransform, character);
    }

    public virtual void Start()
    {
        thisTransform = transform;
        character = GetComponent<CharacterController>();
        CharacterSteps.PlaceAtSpawn(thisTransform);
    }

    // The controller's move of this frame; tests record it.
    protected virtual void MoveCharacter(Vector3 motion)
    {
        character.Move(motion);
    }
}
