// Movement relative to the character: the move pad walks forward, backs and side-steps, the rotate
// pad turns the character and pitches the camera pivot, a double tap jumps; the camera pivot
// slides out to the side and back with the movement, and further back while airborne.
using CorvaEngine;

public class PlayerRelativeControl : MonoBehaviour
{
    const float kSideSlide = 0.5f;
    const float kBackSlide = 0.75f;
    const float kAirSlide = 0.25f;
    const float kSideSmoothing = 0.3f;
    const float kBackSmoothing = 0.5f;

    public TouchJoystick movePad;
    public TouchJoystick rotatePad;
    public Transform cameraPivot;
    public Transform thisTransform;
    public CharacterController character;
    public float forwardSpeed = 4f;
    public float backwardSpeed = 1f;
    public float sidestepSpeed = 1f;
    public float jumpSpeed = 8f;
    public float inAirMultiplier = 0.25f;
    public Vector2 rotationSpeed = new Vector2(50f, 25f);
    public Vector3 velocity;
    public Vector3 cameraVelocity;

    public virtual void Update()
    {
        if (thisTransform == null || character == null)
            return;
        Vector3 movement = Vector3.zero;
        Vector3 cameraTarget = Vector3.zero;
        if (movePad != null)
        {
            Vector2 pad = movePad.position;
            movement = thisTransform.TransformDirection(new Vector3(pad.x, 0f, pad.y));
            movement.y = 0f;
            movement.Normalize();
            float ax = Mathf.Abs(pad.x), ay = Mathf.Abs(pad.y);
            if (ax >= ay)
            {
                movement *= sidestepSpeed * ax;
                cameraTarget.x = -pad.x * kSideSlide;
            }
            else if (pad.y > 0f)
                movement *= forwardSpeed * ay;
            else
            {
                movement *= backwardSpeed * ay;
                cameraTarget.z = pad.y * kBackSlide;
            }
        }
        if (!character.isGrounded)
        {
            cameraTarget.z = -jumpSpeed * kAirSlide;
            movement = CharacterSteps.Airborne(movement, ref velocity, inAirMultiplier, false);
        }
        else if (rotatePad != null && rotatePad.tapCount == 2)
        {
            // No re-arming: every grounded frame of the tap window with two taps jumps again.
            velocity = CharacterSteps.Jump(character, jumpSpeed);
        }
        MoveCharacter(CharacterSteps.Motion(movement, velocity));
        if (character.isGrounded)
            velocity = Vector3.zero;

        if (cameraPivot != null)
        {
            Vector3 slide = cameraPivot.localPosition;
            slide.x = Mathf.SmoothDamp(slide.x, cameraTarget.x, ref cameraVelocity.x, kSideSmoothing);
            slide.z = Mathf.SmoothDamp(slide.z, cameraTarget.z, ref cameraVelocity.z, kBackSmoothing);
            cameraPivot.localPosition = slide;
        }

        if (character.isGrounded && rotatePad != null)
        {
            Vector2 turn = rotatePad.position;
            turn.x *= rotationSpeed.x * Time.deltaTime;
            turn.y *= rotationSpeed.y * Time.deltaTime;
            thisTransform.Rotate(0f, turn.x, 0f, Space.World);
            if (cameraPivot != null)
                cameraPivot.Rotate(turn.y, 0f, 0f);
        }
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

    // The controller's move of this frame; tests record it.
    protected virtual void MoveCharacter(Vector3 motion)
    {
        character.Move(motion);
    }
}
