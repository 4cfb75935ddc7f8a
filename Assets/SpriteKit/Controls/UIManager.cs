// The sprite UI's input manager of the scene: found on first use and kept in a static reference.
// Each frame it polls the mouse, the touches and a pointing ray into one pointer record per slot
// and UI camera, reads the keyboard for the focused object, and routes the records (the routing
// and the keyboard live in the other parts of this class).
using CorvaEngine;

public partial class UIManager : MonoBehaviour
{
    // The input manager's default axes: the button that presses the pointing ray and the wheel.
    public const string kDefaultPointingButton = "Fire1";
    public const string kWheelAxis = "Mouse ScrollWheel";
    // The device whose touch screen tracks eleven fingers instead of five.
    public const string kElevenTouchDeviceModel = "iPad2,1";
    public const int kFewTouchSlots = 5;
    public const int kManyTouchSlots = 11;
    public const int kEditorSlots = 12;

    static UIManager s_Instance;

    public PointerInputMode inputMode = PointerInputMode.TouchWithEditorSlot;
    public UICameraEntry[] cameraEntries = new UICameraEntry[] { new UICameraEntry() };
    public Camera pointingCamera;
    public string pointingButton = kDefaultPointingButton;
    public float tapMoveLimit = 8f;
    public float pointingTapMoveLimit = 2f;
    public float pointingRayLength = float.PositiveInfinity;
    public int pointingLayers = -1;
    public bool pointingMovesFocus;
    public bool logNonUIHits = true;
    public float controlDragOffset = 1f;
    public int controlDragCancelEasing = 22;
    public float controlDragCancelTime = 1f;
    public TextAsset fallbackFontDefinition;
    public Material fallbackFontMaterial;

    bool initialized;
    bool buffersCreated;
    int maxPointers;
    int pointerSlots;
    int touchSlots;
    POINTER_INFO[,] pointers;
    int[] activeSlots;
    int activeSlotCount;
    POINTER_INFO pointingRecord;
    Transform pointingTransform;
    PollProcedure pollProcedure;
    PointerListener nonUIHitListeners;
    PointerListener pointerListeners;
    PointerListener pointingListeners;
    int lastPollFrame = -1;
    int pressCounter;
    float realTimeNow;
    float realTimeLast;
    float realTimeDelta;
    bool mouseHeld;
    bool pointingHeld;
    int pointingButtonState;
    Vector3 scratchPoint;
    bool routingBlocked;
    int blockCount;
    // Raised by every rebuild of the records, so that routing notices a camera edit made by a
    // listener or a UI object and stops walking the arrays it replaced.
    int recordsGeneration;

    public static UIManager Instance
    {
        get
        {
            Find();
            if (s_Instance == null && Application.isEditor)
                Debug.LogError("The scene has no UIManager: the sprite UI takes no input.");
            return s_Instance;
        }
    }

    public static bool Exists
    {
        get
        {
            Find();
            return s_Instance != null;
        }
    }

    static void Find()
    {
        if (s_Instance != null)
            return;
        UIManager found = Object.FindObjectOfType(typeof(UIManager)) as UIManager;
        if (found != null)
            found.Initialize();
        s_Instance = found;
    }

    // Whether the program runs inside the editing tool; never on this platform, but a test may
    // take the editor's paths through it.
    protected virtual bool RunsInEditor
    {
        get { return Application.isEditor; }
    }

    public void Initialize()
    {
        if (initialized)
            return;
        initialized = true;
        if (s_Instance != null && s_Instance != this)
            Debug.LogError("A second UIManager (\"" + name + "\") started while \"" + s_Instance.name + "\" is the scene's; it is not used.");
        else
            s_Instance = this;
        if (inputMode == PointerInputMode.TouchWithEditorSlot && !RunsInEditor)
            inputMode = PointerInputMode.TouchOnly;
        switch (inputMode)
        {
            case PointerInputMode.TouchOnly:
            case PointerInputMode.TouchAndPointing:
                maxPointers = SystemInfo.deviceModel == kElevenTouchDeviceModel ? kManyTouchSlots : kFewTouchSlots;
                break;
            case PointerInputMode.TouchWithEditorSlot:
                maxPointers = kEditorSlots;
                break;
            default:
                maxPointers = 1;
                break;
        }
        bool mouseSlotLast = inputMode == PointerInputMode.TouchWithEditorSlot || inputMode == PointerInputMode.MouseOnly ||
                             inputMode == PointerInputMode.MouseAndPointing;
        touchSlots = mouseSlotLast ? maxPointers - 1 : maxPointers;
        Camera main = Camera.main;
        if (cameraEntries == null || cameraEntries.Length == 0)
        {
            UICameraEntry entry = new UICameraEntry();
            entry.entryCamera = main;
            cameraEntries = new UICameraEntry[] { entry };
        }
        else
            for (int i = 0; i < cameraEntries.Length; ++i)
            {
                if (cameraEntries[i] == null)
                    cameraEntries[i] = new UICameraEntry();
                if (cameraEntries[i].entryCamera == null)
                    cameraEntries[i].entryCamera = main;
            }
        if (pointingCamera == null)
            pointingCamera = cameraEntries[0].entryCamera;
    }

    public void Start()
    {
        Find();
        CreateBuffers();
        BuildPointerRecords();
    }

    void CreateBuffers()
    {
        if (buffersCreated)
            return;
        buffersCreated = true;
        pointerSlots = maxPointers;
        activeSlots = new int[maxPointers];
        overUI = new bool[pointerSlots];
        nonUIQueued = new bool[pointerSlots];
        nonUIHitQueue = new NonUIHitInfo[maxPointers];
        nonUIHitCount = 0;
    }

    static bool CameraLives(UICameraEntry entry)
    {
        return entry != null && entry.entryCamera != null;
    }

    static bool CameraActive(UICameraEntry entry)
    {
        return CameraLives(entry) && entry.entryCamera.gameObject.activeInHierarchy;
    }

    static Ray ScreenRay(UICameraEntry entry, Vector3 position)
    {
        return CameraLives(entry) ? entry.entryCamera.ScreenPointToRay(position) : default(Ray);
    }

    public void BuildPointerRecords()
    {
        CreateBuffers();
        ++recordsGeneration;
        int rows = cameraEntries == null ? 0 : cameraEntries.Length;
        pointers = new POINTER_INFO[rows, maxPointers];
        if (pointingCamera != null)
            pointingTransform = pointingCamera.transform;
        else
        {
            Camera main = Camera.main;
            pointingTransform = main != null ? main.transform : null;
        }
        switch (inputMode)
        {
            case PointerInputMode.MouseOnly:
                pollProcedure = ReadMouse;
                SetUpMouseRecords();
                break;
            case PointerInputMode.TouchOnly:
                pollProcedure = ReadTouches;
                SetUpTouchRecords(false);
                break;
            case PointerInputMode.TouchWithEditorSlot:
                pollProcedure = ReadEditorTouches;
                SetUpTouchRecords(true);
                break;
            case PointerInputMode.PointingOnly:
                pollProcedure = ReadPointingRay;
                activeSlotCount = 0;
                SetUpPointingRecord();
                break;
            case PointerInputMode.MouseAndPointing:
                pollProcedure = ReadMouseAndPointing;
                SetUpMouseRecords();
                SetUpPointingRecord();
                break;
            case PointerInputMode.TouchAndPointing:
                pollProcedure = ReadTouchesAndPointing;
                SetUpTouchRecords(false);
                SetUpPointingRecord();
                break;
            default:
                Debug.LogError("UIManager \"" + name + "\": the input mode " + (int)inputMode + " is none of 0 to 5; no pointer is polled.");
                break;
        }
    }

    void SetUpRecord(int row, int slot, PointerKind kind)
    {
        UICameraEntry entry = cameraEntries[row];
        pointers[row, slot].slot = slot;
        pointers[row, slot].kind = kind;
        pointers[row, slot].hitCamera = entry != null ? entry.entryCamera : null;
        pointers[row, slot].hitLayers = entry != null ? entry.hitLayers : 0;
        pointers[row, slot].rayLength = entry != null ? entry.rayLength : 0f;
    }

    void SetUpMouseRecords()
    {
        if (maxPointers < 1)
            return;
        activeSlots[0] = 0;
        activeSlotCount = 1;
        for (int c = 0; c < pointers.GetLength(0); ++c)
            SetUpRecord(c, 0, PointerKind.Mouse);
    }

    void SetUpTouchRecords(bool lastSlotIsMouse)
    {
        for (int c = 0; c < pointers.GetLength(0); ++c)
        {
            for (int j = 0; j < maxPointers; ++j)
                SetUpRecord(c, j, PointerKind.Touch);
            if (lastSlotIsMouse && maxPointers > 0)
                pointers[c, maxPointers - 1].kind = PointerKind.Mouse;
        }
    }

    void SetUpPointingRecord()
    {
        pointingRecord.kind = PointerKind.Pointing;
        pointingRecord.slot = -1;
        pointingRecord.rayLength = pointingRayLength;
        pointingRecord.hitLayers = pointingLayers;
        pointingRecord.hitCamera = pointingCamera;
    }

    public virtual void Update()
    {
        realTimeNow = Time.realtimeSinceStartup;
        realTimeDelta = realTimeNow - realTimeLast;
        realTimeLast = realTimeNow;
        int frame = Time.frameCount;
        if (lastPollFrame == frame)
            return;
        // Only the registered manager polls: a second one would deliver every event again. (Plain
        // reference tests: OnDestroy clears the reference of a destroyed manager.)
        if ((object)s_Instance == null)
            Find();
        if (!ReferenceEquals(s_Instance, this))
            return;
        if (!buffersCreated)
        {
            CreateBuffers();
            BuildPointerRecords();
        }
        lastPollFrame = frame;
        if (pollProcedure != null && pointers != null)
            pollProcedure();
        if (KeyFocusHolder() != null)
            ReadScreenKeyboard();
        RoutePointers();
    }

    // For the benchmark, which times many polls within one engine frame.
    internal void PollAgainThisFrame()
    {
        lastPollFrame = -1;
    }

    void ClickTest(ref POINTER_INFO p)
    {
        if (!p.tapCandidate)
            return;
        scratchPoint = p.pressPosition - p.position;
        if (Mathf.Abs(scratchPoint.x) > tapMoveLimit || Mathf.Abs(scratchPoint.y) > tapMoveLimit)
            p.tapCandidate = false;
    }

    // The mouse into the record of the first camera, then mirrored onto the other live cameras.
    void ReadMouse()
    {
        if (pointers.GetLength(0) == 0)
            return;
        ReadMouseInto(ref pointers[0, 0]);
        for (int c = 1; c < cameraEntries.Length; )
        {
            if (!CameraLives(cameraEntries[c]))
            {
                DeleteCameraEntry(c);
                continue;
            }
            if (cameraEntries[c].entryCamera.gameObject.activeInHierarchy)
                MirrorOnto(c, 0);
            ++c;
        }
    }

    void MirrorOnto(int row, int slot)
    {
        pointers[row, slot].CopyInputState(pointers[0, slot]);
        pointers[row, slot].previousRay = pointers[row, slot].currentRay;
        pointers[row, slot].currentRay = ScreenRay(cameraEntries[row], pointers[row, slot].position);
    }

    void ReadMouseInto(ref POINTER_INFO p)
    {
        mouseHeld = Input.GetMouseButton(0);
        float wheel = Input.GetAxis(kWheelAxis) * realTimeDelta;
        bool wheelMoved = wheel != 0f;
        Vector3 mouse = Input.mousePosition;
        if (mouseHeld && p.isDown)
        {
            if (mouse != p.position)
            {
                p.pointerEvent = PointerEvent.DownMove;
                p.movement = mouse - p.position;
                p.position = mouse;
                ClickTest(ref p);
            }
            else
            {
                p.pointerEvent = PointerEvent.Idle;
                p.movement = Vector3.zero;
            }
        }
        else if (mouseHeld)
        {
            p.Reset(pressCounter);
            ++pressCounter;
            p.pointerEvent = PointerEvent.Down;
            p.isDown = true;
            p.movement = mouse - p.position;
            p.pressPosition = mouse;
            p.tapCandidate = true;
            p.pressTime = Time.time;
            p.target = null;
        }
        else if (p.isDown)
        {
            p.movement = mouse - p.position;
            p.position = mouse;
            ClickTest(ref p);
            p.pointerEvent = p.tapCandidate ? PointerEvent.Click : PointerEvent.Up;
            p.isDown = false;
            p.pressTime = 0f;
        }
        else if (mouse != p.position)
        {
            p.pointerEvent = PointerEvent.Hover;
            p.movement = mouse - p.position;
            p.position = mouse;
        }
        else
        {
            p.pointerEvent = PointerEvent.Idle;
            p.movement = Vector3.zero;
        }
        if (wheelMoved)
            p.movement.z = wheel;
        p.position = mouse;
        p.previousRay = p.currentRay;
        p.currentRay = ScreenRay(cameraEntries[0], p.position);
    }

    // The slot of a finger: its id, or the last touch slot for an id past the slots (or below 0).
    int TouchSlotOf(int fingerId)
    {
        return fingerId >= 0 && fingerId < touchSlots ? fingerId : touchSlots - 1;
    }

    void ReadTouches()
    {
        if (pointers.GetLength(0) == 0 || touchSlots < 1)
        {
            activeSlotCount = 0;
            return;
        }
        activeSlotCount = Mathf.Min(maxPointers, Input.touchCount);
        for (int i = 0; i < activeSlotCount; ++i)
        {
            Touch touch = Input.GetTouch(i);
            int slot = TouchSlotOf(touch.fingerId);
            activeSlots[i] = slot;
            Vector3 position = touch.position;
            Vector3 delta = touch.deltaPosition;
            ReadTouchInto(ref pointers[0, slot], touch.phase, position, delta);
        }
        for (int c = 1; c < cameraEntries.Length; )
        {
            if (!CameraLives(cameraEntries[c]))
            {
                DeleteCameraEntry(c);
                continue;
            }
            if (cameraEntries[c].entryCamera.gameObject.activeInHierarchy)
                for (int k = 0; k < activeSlotCount; ++k)
                    MirrorOnto(c, activeSlots[k]);
            ++c;
        }
    }

    const int kTouchBegan = 0, kTouchMoved = 1, kTouchStationary = 2, kTouchEnded = 3, kTouchCancelled = 4;

    void ReadTouchInto(ref POINTER_INFO p, int phase, Vector3 position, Vector3 delta)
    {
        switch (phase)
        {
            case kTouchBegan:
                p.Reset(pressCounter);
                ++pressCounter;
                p.pointerEvent = PointerEvent.Down;
                p.isDown = true;
                p.movement = Vector3.zero;
                p.pressPosition = position;
                p.tapCandidate = true;
                p.pressTime = Time.time;
                p.target = null;
                break;
            case kTouchMoved:
                p.pointerEvent = PointerEvent.DownMove;
                p.movement = delta;
                p.position = position;
                ClickTest(ref p);
                break;
            case kTouchStationary:
                p.pointerEvent = PointerEvent.Idle;
                p.movement = Vector3.zero;
                break;
            case kTouchEnded:
            case kTouchCancelled:
                // A touch the table lost was never lifted on purpose: it releases, but never clicks.
                if (phase == kTouchCancelled)
                    p.tapCandidate = false;
                p.pointerEvent = p.tapCandidate ? PointerEvent.Click : PointerEvent.Up;
                p.movement = delta;
                p.isDown = false;
                p.pressTime = 0f;
                break;
        }
        p.position = position;
        p.previousRay = p.currentRay;
        p.currentRay = ScreenRay(cameraEntries[0], p.position);
    }

    // The editor's touches; the mouse slot is not read.
    void ReadEditorTouches()
    {
        ReadTouches();
    }

    void ReadMouseAndPointing()
    {
        ReadMouse();
        ReadPointingRay();
    }

    void ReadTouchesAndPointing()
    {
        ReadTouches();
        ReadPointingRay();
    }

    void ReadPointingRay()
    {
        if (pointingTransform == null)
            return;
        if (!string.IsNullOrEmpty(pointingButton))
            pointingHeld = Input.GetButton(pointingButton);
        else
        {
            pointingHeld = pointingButtonState != 0;
            if (pointingButtonState == 1)
                pointingButtonState = 0;
        }
        Vector3 origin = pointingTransform.position;
        Vector3 forward = pointingTransform.forward;
        ReadPointingInto(ref pointingRecord, origin, forward, origin + forward * pointingRayLength);
    }

    void ReadPointingInto(ref POINTER_INFO p, Vector3 origin, Vector3 forward, Vector3 point)
    {
        bool moved = forward != p.currentRay.direction || origin != p.currentRay.origin;
        if (pointingHeld && p.isDown)
        {
            if (moved)
            {
                p.pointerEvent = PointerEvent.DownMove;
                p.movement = point - p.position;
                p.position = point;
                if (p.tapCandidate && (p.pressPosition - p.position).sqrMagnitude > pointingTapMoveLimit * pointingTapMoveLimit)
                    p.tapCandidate = false;
            }
            else
            {
                p.pointerEvent = PointerEvent.Idle;
                p.movement = Vector3.zero;
            }
        }
        else if (pointingHeld)
        {
            p.Reset(pressCounter);
            ++pressCounter;
            p.pointerEvent = PointerEvent.Down;
            p.isDown = true;
            p.pressPosition = point;
            p.movement = p.pressPosition - p.position;
            p.position = p.pressPosition;
            p.tapCandidate = true;
            p.pressTime = Time.time;
            p.target = null;
        }
        else if (p.isDown)
        {
            p.pointerEvent = p.tapCandidate ? PointerEvent.Click : PointerEvent.Up;
            p.movement = point - p.position;
            p.position = point;
            p.isDown = false;
            p.pressTime = 0f;
        }
        else if (moved)
        {
            p.pointerEvent = PointerEvent.Hover;
            p.movement = point - p.position;
            p.position = point;
        }
        else
        {
            p.pointerEvent = PointerEvent.Idle;
            p.movement = Vector3.zero;
        }
        p.previousRay = p.currentRay;
        p.currentRay = new Ray(origin, forward);
    }

    public void InsertCameraEntry(Camera camera, int layerMask, float rayLength, int index)
    {
        int count = cameraEntries == null ? 0 : cameraEntries.Length;
        index = Mathf.Clamp(index, 0, count);
        UICameraEntry[] entries = new UICameraEntry[count + 1];
        for (int i = 0, j = 0; i < entries.Length; ++i)
        {
            if (i == index)
            {
                UICameraEntry entry = new UICameraEntry();
                entry.entryCamera = camera;
                entry.hitLayers = layerMask;
                entry.rayLength = rayLength;
                entries[i] = entry;
            }
            else
                entries[i] = cameraEntries[j++];
        }
        cameraEntries = entries;
        BuildPointerRecords();
    }

    public void DeleteCameraEntry(int index)
    {
        if (cameraEntries == null || cameraEntries.Length == 0)
            return;
        index = Mathf.Clamp(index, 0, cameraEntries.Length - 1);
        UICameraEntry[] entries = new UICameraEntry[cameraEntries.Length - 1];
        for (int i = 0, j = 0; i < cameraEntries.Length; ++i)
            if (i != index)
                entries[j++] = cameraEntries[i];
        cameraEntries = entries;
        BuildPointerRecords();
    }

    public void SetEntryCamera(int index, Camera camera)
    {
        if (cameraEntries == null || cameraEntries.Length == 0)
            return;
        index = Mathf.Clamp(index, 0, cameraEntries.Length - 1);
        if (cameraEntries[index] == null)
            cameraEntries[index] = new UICameraEntry();
        cameraEntries[index].entryCamera = camera;
        BuildPointerRecords();
    }

    public void SetNonUIHitListener(PointerListener listener) { nonUIHitListeners = listener; }
    public void AddNonUIHitListener(PointerListener listener) { nonUIHitListeners += listener; }
    public void RemoveNonUIHitListener(PointerListener listener) { nonUIHitListeners -= listener; }
    public void AddPointerListener(PointerListener listener) { pointerListeners += listener; }
    public void RemovePointerListener(PointerListener listener) { pointerListeners -= listener; }
    public void AddPointingListener(PointerListener listener) { pointingListeners += listener; }
    public void RemovePointingListener(PointerListener listener) { pointingListeners -= listener; }

    public bool IsPointerOverUI(int slot)
    {
        if (lastPollFrame != Time.frameCount)
            Update();
        if (slot == -1)
            return pointingRecord.target != null;
        if (overUI == null || overUI.Length == 0)
            return false;
        return overUI[Mathf.Clamp(slot, 0, overUI.Length - 1)];
    }

    public bool IsAnyPointerOverUI()
    {
        if (lastPollFrame != Time.frameCount)
            Update();
        if (pointingRecord.target != null)
            return true;
        if (overUI != null)
            for (int i = 0; i < overUI.Length; ++i)
                if (overUI[i])
                    return true;
        return false;
    }

    public bool CopyPointerRecord(int slot, int cameraIndex, out POINTER_INFO record)
    {
        record = default(POINTER_INFO);
        if (pointers == null || cameraEntries == null || cameraIndex < 0 || cameraIndex >= cameraEntries.Length ||
            cameraIndex >= pointers.GetLength(0) || slot < 0 || slot >= pointerSlots)
            return false;
        for (int k = 0; k < activeSlotCount; ++k)
            if (activeSlots[k] == slot)
            {
                record = pointers[cameraIndex, slot];
                return true;
            }
        return false;
    }

    public int PointerSlotCount
    {
        get { return pointerSlots; }
    }

    public int PointingButtonState
    {
        get { return pointingButtonState; }
        set { pointingButtonState = value; }
    }

    public void BlockRouting()
    {
        routingBlocked = true;
        ++blockCount;
    }

    public void UnblockRouting()
    {
        --blockCount;
        if (blockCount < 1)
        {
            blockCount = 0;
            routingBlocked = false;
        }
    }

    public void OnLevelWasLoaded(int level)
    {
        Camera main = Camera.main;
        if (cameraEntries != null)
            for (int i = 0; i < cameraEntries.Length; ++i)
                if (cameraEntries[i] != null && cameraEntries[i].entryCamera == null)
                    cameraEntries[i].entryCamera = main;
        if (pointingCamera == null)
            pointingCamera = main;
        if (focusObject == null)
            MoveFocus(null);
        routingBlocked = false;
        blockCount = 0;
    }

    public void OnDestroy()
    {
        if (s_Instance == this)
            s_Instance = null;
    }
}
