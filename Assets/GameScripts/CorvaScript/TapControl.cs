// Touch-only third-person control: one finger held on the ground walks the character there, a
// touch on the jump picture jumps, and two fingers pinch to zoom the camera or twist to turn it
// around the character. A small state machine tells the gestures apart.
using CorvaEngine;

public class TapControl : MonoBehaviour
{
    const int kPhaseBegan = 0;
    const int kPhaseMoved = 1;
    const int kPhaseStationary = 2;
    const int kPhaseEnded = 3;
    const int kPhaseCanceled = 4;
    const float kYawSmoothing = 0.3f;
    const float kDegreesPerRadian = 57.29578f;

    public GameObject cameraObject;
    public Transform cameraPivot;
    public GUITexture jumpButton;
    public ZoomCamera zoomCamera;
    public Camera viewCamera;
    public Transform thisTransform;
    public CharacterController character;
    public int[] fingerDown = { -1, -1 };
    public Vector2[] fingerDownPosition = new Vector2[2];
    public int[] fingerDownFrame = new int[2];
    public float speed;
    public float jumpSpeed;
    public float inAirMultiplier = 0.25f;
    public float minimumDistanceToMove = 1.0f;
    public float minimumTimeUntilMove = 0.25f;
    public bool zoomEnabled;
    public float zoomEpsilon;
    public float zoomRate;
    public bool rotateEnabled;
    public float rotateEpsilon = 1f;
    public Vector3 targetLocation;
    public bool moving;
    public float rotationTarget;
    public float rotationVelocity;
    public Vector3 velocity;
    public TapControlState state = TapControlState.Idle;
    public float firstTouchTime;

    public virtual void UpdateCameraYaw()
    {
        if (cameraPivot == null)
            return;
        Vector3 angles = cameraPivot.eulerAngles;
        angles.y = Mathf.SmoothDampAngle(angles.y, rotationTarget, ref rotationVelocity, kYawSmoothing);
        cameraPivot.eulerAngles = angles;
    }

    public virtual void Update()
    {
        Touch[] touches = Input.touches;
        if (touches.Length == 0)
            ResetControlState();
        else
            FollowGesture(touches);
        CharacterControl();
    }

    public virtual void ResetControlState()
    {
        state = TapControlState.Idle;
        fingerDown[0] = -1;
        fingerDown[1] = -1;
    }

    public virtual void CharacterControl()
    {
        if (thisTransform == null || character == null)
            return;
        Touch[] touches = Input.touches;
        if (touches.Length == 1 && state == TapControlState.Moving)
            AimAt(touches[0]);

        Vector3 movement = Vector3.zero;
        if (moving)
        {
            movement = targetLocation - thisTransform.position;
            movement.y = 0f;
            if (movement.magnitude >= 1f)
                movement = movement.normalized * speed;
            else
                moving = false;
        }
        if (!character.isGrounded)
            movement = CharacterSteps.Airborne(movement, ref velocity, inAirMultiplier, false);
        MoveCharacter(CharacterSteps.Motion(movement, velocity));
        if (character.isGrounded)
            velocity = Vector3.zero;
        FaceMovementDirection();
    }

    public virtual void HandleTwoFingerGesture(Touch first, Touch second)
    {
        Vector2 current = second.position - first.position;
        Vector2 previous = (second.position - second.deltaPosition) - (first.position - first.deltaPosition);
        if (state == TapControlState.Rotating && rotateEnabled)
        {
            Vector2 c = current.normalized, p = previous.normalized;
            float dot = Vector2.Dot(c, p);
            if (dot < 1f)
            {
                Vector3 cross = Vector3.Cross(new Vector3(c.x, c.y, 0f), new Vector3(p.x, p.y, 0f)).normalized;
                rotationTarget += Mathf.Acos(Mathf.Clamp(dot, -1f, 1f)) * kDegreesPerRadian * cross.z;
                if (rotationTarget < 0f)
                    rotationTarget += 360f;
                else if (rotationTarget >= 360f)
                    rotationTarget -= 360f;
            }
        }
        else if (state == TapControlState.Zooming && zoomEnabled && zoomCamera != null)
            zoomCamera.zoom += (current.magnitude - previous.magnitude) * zoomRate * Time.deltaTime;
    }

    public virtual void FaceMovementDirection()
    {
        CharacterSteps.FaceVelocity(thisTransform, character);
    }

    public virtual void OnEndGame()
    {
        enabled = false;
    }

    public virtual void Start()
    {
        thisTransform = transform;
        if (cameraObject != null)
        {
            zoomCamera = cameraObject.GetComponent<ZoomCamera>();
            viewCamera = cameraObject.GetComponent<Camera>();
        }
        character = GetComponent<CharacterController>();
        ResetControlState();
        CharacterSteps.PlaceAtSpawn(thisTransform);
        // A first tap near the character has no earlier target to keep: it stays where it is.
        targetLocation = thisTransform.position;
    }

    // The controller's move of this frame; tests record it.
    protected virtual void MoveCharacter(Vector3 motion)
    {
        character.Move(motion);
    }

    // The yaw follows after the character has moved this frame.
    void LateUpdate()
    {
        UpdateCameraYaw();
    }

    // The gesture machine's step for this frame's touches (at least one).
    void FollowGesture(Touch[] touches)
    {
        int count = touches.Length;
        int frame = Time.frameCount;
        if (state == TapControlState.Idle)
        {
            foreach (Touch touch in touches)
            {
                if (touch.phase == kPhaseEnded || touch.phase == kPhaseCanceled)
                    continue;
                state = TapControlState.FirstTouch;
                firstTouchTime = Time.time;
                Remember(0, touch, frame);
                break;
            }
        }
        if (state == TapControlState.FirstTouch)
        {
            foreach (Touch touch in touches)
            {
                if (touch.phase == kPhaseCanceled)
                    continue;
                if (count > 1 && touch.fingerId != fingerDown[0])
                {
                    state = TapControlState.TwoTouches;
                    Remember(1, touch, frame);
                    break;
                }
                if (count == 1 && touch.fingerId == fingerDown[0] &&
                    (Time.time > firstTouchTime + minimumTimeUntilMove || touch.phase == kPhaseEnded))
                {
                    state = TapControlState.Moving;
                    break;
                }
            }
        }
        if (state == TapControlState.TwoTouches)
            ChooseTwoFingerGesture(touches, frame);
        else if (state == TapControlState.Zooming || state == TapControlState.Rotating)
        {
            Touch first, second;
            bool haveFirst, haveSecond;
            GatherFingers(touches, false, frame, out first, out haveFirst, out second, out haveSecond);
            if (!haveFirst)
                state = TapControlState.WaitNoTouch;
            else if (haveSecond)
                HandleTwoFingerGesture(first, second);
        }
    }

    // This frame's touches of the two fingers: moved, stationary and ended ones by finger. With
    // newcomers, also a touch that began this frame: the first finger's when it went down in this
    // very frame, any other finger's as the new second finger.
    void GatherFingers(Touch[] touches, bool newcomers, int frame, out Touch first, out bool haveFirst,
                       out Touch second, out bool haveSecond)
    {
        first = default(Touch);
        second = default(Touch);
        haveFirst = haveSecond = false;
        foreach (Touch touch in touches)
        {
            bool began = touch.phase == kPhaseBegan;
            if (began && newcomers)
            {
                if (touch.fingerId == fingerDown[0])
                {
                    if (fingerDownFrame[0] != frame)
                        continue;
                }
                else if (touch.fingerId != fingerDown[1])
                    Remember(1, touch, frame);
                else
                    continue;
            }
            else if (touch.phase != kPhaseMoved && touch.phase != kPhaseStationary && touch.phase != kPhaseEnded)
                continue;
            if (touch.fingerId == fingerDown[0])
            {
                first = touch;
                haveFirst = true;
            }
            else if (touch.fingerId == fingerDown[1])
            {
                second = touch;
                haveSecond = true;
            }
        }
    }

    // Two fingers down: a twist beyond the turn threshold turns, a change of their distance beyond
    // the zoom threshold zooms.
    void ChooseTwoFingerGesture(Touch[] touches, int frame)
    {
        Touch first, second;
        bool haveFirst, haveSecond;
        GatherFingers(touches, true, frame, out first, out haveFirst, out second, out haveSecond);
        if (!haveFirst)
        {
            state = TapControlState.WaitNoTouch;
            return;
        }
        if (!haveSecond)
            return;
        Vector2 atDown = fingerDownPosition[1] - fingerDownPosition[0];
        Vector2 now = second.position - first.position;
        float lengthAtDown = atDown.magnitude, lengthNow = now.magnitude;
        // Fingers on one point have no direction to twist from.
        if (lengthAtDown > 0f && lengthNow > 0f)
        {
            float cosine = Vector2.Dot(atDown / lengthAtDown, now / lengthNow);
            if (cosine < 1f && Mathf.Acos(Mathf.Clamp(cosine, -1f, 1f)) * kDegreesPerRadian > rotateEpsilon)
            {
                state = TapControlState.Rotating;
                return;
            }
        }
        if (Mathf.Abs(lengthAtDown - lengthNow) > zoomEpsilon)
            state = TapControlState.Zooming;
    }

    void Remember(int slot, Touch touch, int frame)
    {
        fingerDown[slot] = touch.fingerId;
        fingerDownPosition[slot] = touch.position;
        fingerDownFrame[slot] = frame;
    }

    // One finger walking: the jump picture jumps; elsewhere the ground it holds is the target.
    void AimAt(Touch touch)
    {
        bool onJump = jumpButton != null && jumpButton.HitTest(touch.position);
        if (onJump)
        {
            if (character.isGrounded)
                velocity = CharacterSteps.Jump(character, jumpSpeed);
            return;
        }
        if (touch.phase == kPhaseBegan)
            return;
        Vector2 at = touch.position;
        if (viewCamera != null && !float.IsNaN(at.x) && !float.IsNaN(at.y) && !float.IsInfinity(at.x) && !float.IsInfinity(at.y))
        {
            RaycastHit hit;
            if (Physics.Raycast(viewCamera.ScreenPointToRay(at), out hit) &&
                Vector3.Distance(thisTransform.position, hit.point) > minimumDistanceToMove)
                targetLocation = hit.point;
        }
        moving = true;
    }
}
