// Side-scrolling: the move pad walks along the world's x axis only, the jump pad jumps while it is
// pressed (once per press: it must be let go before the next).
using CorvaEngine;

public class SideScrollControl : MonoBehaviour
{
    public TouchJoystick movePad;
    public TouchJoystick jumpPad;
    public Transform thisTransform;
    public CharacterController character;
    public float forwardSpeed = 4f;
    public float backwardSpeed = 4f;
    public float jumpSpeed = 16f;
    public float inAirMultiplier = 0.25f;
    public Vector3 velocity;
    public bool canJump = true;

    public virtual void Update()
    {
        if (thisTransform == null || character == null)
            return;
        Vector3 movement = Vector3.zero;
        if (movePad != null)
        {
            float pad = movePad.position.x;
            movement = Vector3.right * pad * (pad > 0f ? forwardSpeed : backwardSpeed);
        }
        if (!character.isGrounded)
            movement = CharacterSteps.Airborne(movement, ref velocity, inAirMultiplier, true);
        else if (jumpPad != null)
        {
            if (!jumpPad.IsFingerDown())
                canJump = true;
            if (canJump && jumpPad.IsFingerDown())
            {
                velocity = CharacterSteps.Jump(character, jumpSpeed);
                canJump = false;
            }
        }
        MoveCharacter(CharacterSteps.Motion(movement, velocity));
        if (character.isGrounded)
            velocity = Vector3.zero;
    }

    public virtual void OnEndGame()
    {
        CharacterSteps.DisablePads(movePad, jumpPad);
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
