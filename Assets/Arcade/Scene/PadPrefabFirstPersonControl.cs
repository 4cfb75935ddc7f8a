// First-person walking with pads of its own: on waking it makes the pads from the tablet prefab on
// 4:3 screens and from the phone prefab on every other, then walks, side-steps, turns and pitches
// like the character scripts' first-person control (the move pad, W, A, S, D; the rotate pad, or
// the tilt and the arrow keys), can be paused, and switches its pads on and off.
using CorvaEngine;

public class PadPrefabFirstPersonControl : MonoBehaviour
{
    // A rotate pad's change of position per frame, in turn inputs.
    const float kRotatePadFactor = 50f;
    const int kTabletScreenClass = 1;

    public GameObject tabletPadPrefab;
    public GameObject phonePadPrefab;
    public Joystick movePad;
    public Joystick rotatePad;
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

    public virtual void Awake()
    {
        GameObject prefab = GameUtils.GetScreenAspectClass() == kTabletScreenClass ? tabletPadPrefab : phonePadPrefab;
        GameObject pads = prefab != null ? (GameObject)Instantiate(prefab) : null;
        if (pads != null)
        {
            movePad = PadNamed(pads, ArcadeSceneNames.MovePadChild);
            rotatePad = PadNamed(pads, ArcadeSceneNames.RotatePadChild);
        }
        // The rotate pad may be left out (the tilt turns then); without a move pad nothing walks.
        if (movePad == null)
            Debug.LogError(ArcadeSceneNames.PadPrefabMissing);
    }

    public virtual void Start()
    {
        thisTransform = transform;
        character = GetComponent<CharacterController>();
        GameObject spawn = GameObject.Find(ArcadeSceneNames.WalkerSpawnPoint);
        if (spawn != null)
            thisTransform.position = spawn.transform.position;
    }

    public virtual void SetPaused(bool value)
    {
        paused = value;
    }

    // The scene controller's lock (the tour, a close-up): no walking and no pads while locked.
    public virtual void SetControlsLocked(bool locked)
    {
        SetPaused(locked);
        SetPadsEnabled(!locked);
    }

    public virtual void OnEndGame()
    {
        if (movePad != null)
            movePad.gameObject.SetActiveRecursively(false);
        if (rotatePad != null)
            rotatePad.gameObject.SetActiveRecursively(false);
        enabled = false;
    }

    // The pads' own switch is their hiding: shown when enabled.
    public virtual void SetPadsEnabled(bool value)
    {
        if (movePad != null)
            movePad.SetHidden(!value);
        if (rotatePad != null)
            rotatePad.SetHidden(!value);
    }

    public virtual void Update()
    {
        if (paused || thisTransform == null || character == null)
            return;
        if (movePad != null)
        {
            Vector3 movement = WalkInput.KeyMovement(thisTransform, WalkInput.PadMovement(thisTransform, movePad.value, forwardSpeed, backwardSpeed, sidestepSpeed),
                forwardSpeed, backwardSpeed, sidestepSpeed);
            float dt = Time.deltaTime;
            Vector3 gravity = Physics.gravity;
            if (!character.isGrounded)
            {
                velocity.y += gravity.y * dt;
                movement.x *= inAirMultiplier;
                movement.z *= inAirMultiplier;
            }
            // Gravity goes in whole every frame besides what the vertical speed has gathered of it.
            MoveCharacter((movement + velocity + gravity) * dt);
            if (character.isGrounded)
                velocity = Vector3.zero;
        }

        if (!character.isGrounded)
            return;
        Vector2 turn = Vector2.zero;
        if (rotatePad != null)
        {
            Vector2 pad = rotatePad.value;
            // Only between two deflected frames: a pad just touched or let go does not jump the view.
            if ((pad.x != 0f || pad.y != 0f) && (lastRotatePadPosition.x != 0f || lastRotatePadPosition.y != 0f))
                turn = (pad - lastRotatePadPosition) * kRotatePadFactor;
            lastRotatePadPosition = pad;
        }
        else
            turn = WalkInput.TiltTurn(Input.acceleration, tiltPositiveYAxis, tiltNegativeYAxis, tiltXAxisMinimum);
        WalkInput.ApplyTurn(thisTransform, cameraPivot, WalkInput.KeyTurn(turn), rotationSpeed);
    }

    // The controller's move of this frame; tests record it.
    protected virtual void MoveCharacter(Vector3 motion)
    {
        character.Move(motion);
    }

    static Joystick PadNamed(GameObject pads, string child)
    {
        Transform found = pads.transform.Find(child);
        return found != null ? found.GetComponent<Joystick>() : null;
    }
}
