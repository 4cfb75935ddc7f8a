// One pointer's state as the UI manager polls and routes it: a value record, copied by value.
using CorvaEngine;

public struct POINTER_INFO
{
    public PointerKind kind;
    public Camera hitCamera;
    public int slot;
    public int pressNumber;
    public PointerEvent pointerEvent;
    public RaycastHit lastHit;
    public bool isDown;
    public Vector3 position;
    public Vector3 pressPosition;
    public Vector3 movement;
    public bool tapCandidate;
    public Ray currentRay;
    public Ray previousRay;
    public float rayLength;
    public IUIObject target;
    public int hitLayers;
    public bool fromChildControl;
    public float pressTime;

    // Every field but fromChildControl, which stays as it is.
    public void Copy(POINTER_INFO source)
    {
        bool keptChildFlag = fromChildControl;
        this = source;
        fromChildControl = keptChildFlag;
    }

    // What the poller read, mirrored from the first camera's record onto another camera's.
    public void CopyInputState(POINTER_INFO source)
    {
        pointerEvent = source.pointerEvent;
        pressNumber = source.pressNumber;
        isDown = source.isDown;
        position = source.position;
        pressPosition = source.pressPosition;
        movement = source.movement;
        tapCandidate = source.tapCandidate;
        pressTime = source.pressTime;
        lastHit = default(RaycastHit);
    }

    // The start of a new press.
    public void Reset(int pressNumber)
    {
        this.pressNumber = pressNumber;
        pointerEvent = PointerEvent.Idle;
        isDown = false;
        position = Vector3.zero;
        pressPosition = Vector3.zero;
        movement = Vector3.zero;
        currentRay = default(Ray);
        previousRay = default(Ray);
        tapCandidate = true;
        lastHit = default(RaycastHit);
        pressTime = 0f;
    }
}
