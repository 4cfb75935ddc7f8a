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
        float dt = Time.deltaTime;
        Vector3 gravity = Physics.gravity;
        if (!character.isGrounded)
        {
            velocity.y += gravity.y * dt;
            movement.x *= inAirMultiplier;
        }
        else if (jumpPad != null)
        {
            if (!jumpPad.IsFingerDown())
                canJump = true;
            if (canJump && jumpPad.IsFingerDown())
            {
                velocity = character.velocity;
                velocity.y = jumpSpeed;
                canJump = false;
            }
        }
        MoveCharacter((movement + velocity + gravity) * dt);
        if (character.isGrounded)
            velocity = Vector3.zero;
    }

    public virtual void OnEndGame()
    {
        if (movePad != null)
            movePad.Disable();
        if (jumpPad != null)
            jumpPad.Disable();
        enabled = false;
    }

    public virtual void Start()
    {
        thisTransform = transform;
        character = GetComponent<CharacterController>();
        GameObject spawn = GameObject.Find(CorvaScriptNames.SpawnPoint);
        if (spawn != null)
            thisTransform.position = spawn.transform.position;
    }

    // The controller's move of this frame; tests record it.
    protected virtual void MoveCharacter(Vector3 motion)
    {
        character.Move(motion);
    }
}
