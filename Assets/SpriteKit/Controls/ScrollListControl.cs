// The kit's scrolling list: an ordered list of items (objects with an IUIListObject component)
// laid out in a row or a column inside a rectangular window. Every item is a child of one object,
// the mover; scrolling moves the mover along the list's axis, so item positions are local
// positions in the mover. This file holds the settings, the items and the selection, the UI object
// and the (inert) drag-and-drop sides and the life cycle; the layout, extents and visibility pass
// are in ScrollListControl.Layout.cs, scrolling in ScrollListControl.Scrolling.cs.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

public partial class ScrollListControl : MonoBehaviour, IDragDropObject, IUIObject
{
    public const string kMoverName = "Mover";
    public const string kDeleteRoutineName = "DeleteQueuedItems";

    // ---- settings ----
    public UIKnobSlider scrollBar;
    public Camera renderCamera;
    public GameObject[] sceneItems = new GameObject[0];
    public ScrollListPrefabEntry[] prefabItems = new ScrollListPrefabEntry[0];
    public MonoBehaviour invokeTarget;
    public string invokeMethod;
    public SpriteBatcher batcher;
    public bool touchScroll = true;
    public float scrollWheelFactor = 100f;
    public float scrollDecelCoef = kDefaultDecelCoef;
    public bool snap;
    public float minSnapDuration = 1f;
    public int snapEasing = kDefaultEasing;
    public ScrollOrientation orientation = ScrollOrientation.Horizontal;
    public ScrollDirection direction = ScrollDirection.Forward;
    public ItemAlignment alignment = ItemAlignment.TopOrLeft;
    public Vector2 viewableArea = Vector2.zero;
    public bool unitsInPixels;
    public float itemSpacing;
    public bool spacingAtEnds = true;
    public float extraEndSpacing;
    public bool activateWhenAdding = true;
    public bool clipContents = true;
    public bool clipWhenMoving;
    public bool positionItemsImmediately = true;
    public float dragThreshold = float.NaN;
    public bool releaseOnDisable;
    public int positionEasing = kDefaultEasing;
    public float positionEaseDuration = 0.5f;
    public float positionEaseDelay;
    public bool blockInputWhileEasing = true;
    public int itemsDeletedPerFrame = 5;
    public Vector3 moverOffset = Vector3.zero;
    public bool repositionOnEnable = true;

    public const int kDefaultEasing = 22;
    public const float kDefaultDecelCoef = 0.04f;

    // ---- run-time state ----
    [NonSerialized] protected List<IUIListObject> items = new List<IUIListObject>();
    [NonSerialized] protected List<IUIListObject> visibleItems = new List<IUIListObject>();
    [NonSerialized] protected List<IUIListObject> visibleScratch = new List<IUIListObject>();
    [NonSerialized] protected List<IUIListObject> pendingItems = new List<IUIListObject>();
    [NonSerialized] protected Queue<IUIListObject> itemsToDelete = new Queue<IUIListObject>();
    [NonSerialized] protected IUIListObject selectedItem;
    [NonSerialized] protected IUIObject lastClickedItem;
    [NonSerialized] protected IUIListObject scrollTarget;
    [NonSerialized] protected GameObject mover;
    [NonSerialized] protected Rect3D clippingRect;
    [NonSerialized] protected Vector2 viewableAreaActual;
    [NonSerialized] protected float itemSpacingActual;
    [NonSerialized] protected float extraEndSpacingActual;
    [NonSerialized] protected float worldUnitsPerPixel;
    [NonSerialized] protected List<QuibAnimation> itemTweens = new List<QuibAnimation>();
    [NonSerialized] protected QuibAnimation extentTween;
    [NonSerialized] protected PointerInputDelegate inputListeners;
    [NonSerialized] protected ValueChangedDelegate changeListeners;
    [NonSerialized] protected ItemSnappedListener itemSnappedListeners;
    [NonSerialized] protected DragDropListener dropListeners;
    [NonSerialized] protected IControlContainer container;
    [NonSerialized] protected bool controlEnabled = true;
    [NonSerialized] protected float contentLength;
    [NonSerialized] protected float scrollMax;
    [NonSerialized] protected float overscrollAllowance;
    [NonSerialized] protected bool easeThisRepositioning;
    [NonSerialized] protected bool easingRequested;
    [NonSerialized] protected bool needFullReposition;
    [NonSerialized] protected float scrollPosition;
    [NonSerialized] protected float scrollDelta;
    [NonSerialized] protected float smoothedDelta;
    [NonSerialized] protected float velocityLerpFactor;
    [NonSerialized] protected float velocitySampleInterval = 0.06f;
    [NonSerialized] protected float sampleTimer;
    [NonSerialized] protected float lowVelocityLog = -4f;
    [NonSerialized] protected float lastRealTime;
    [NonSerialized] protected float frameDelta;
    [NonSerialized] protected bool isScrolling;
    [NonSerialized] protected bool noTouch = true;
    [NonSerialized] protected bool dragged;
    [NonSerialized] protected bool autoScrolling;
    [NonSerialized] protected float autoScrollStart;
    [NonSerialized] protected float autoScrollDelta;
    [NonSerialized] protected float autoScrollTarget;
    [NonSerialized] protected float autoScrollDuration;
    [NonSerialized] protected float autoScrollTime;
    [NonSerialized] protected EasingFunction scrollEasing;
    [NonSerialized] protected Vector3 savedPosition;
    [NonSerialized] protected Quaternion savedRotation;
    [NonSerialized] protected Vector3 savedScale;
    [NonSerialized] protected bool awakened;
    [NonSerialized] protected bool started;

    // The mover's transform, asked for once.
    [NonSerialized] Transform m_MoverTransform;
    // How far behind the items the window's touch box lies.
    const float kWindowBoxDepth = 0.01f;
    // A collider of another kind than a box was reported once.
    [NonSerialized] bool m_ColliderKindLogged;

    public static ScrollListControl Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<ScrollListControl>(name, position, Quaternion.identity);
    }

    public static ScrollListControl Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<ScrollListControl>(name, position, rotation);
    }

    // ---- drag and drop: a list is never dragged ----

    public object UserData { get { return null; } set { } }
    public bool Draggable { get { return false; } set { } }
    public int DropLayers { get { return -1; } set { } }
    public bool DragActive { get { return false; } set { } }
    public GameObject HoverTarget { get { return null; } set { } }
    public bool DropAccepted { get { return false; } set { } }
    public float DragLift { get { return 0f; } set { } }
    public int DragReturnEasing { get { return -1; } set { } }
    public float DragReturnDuration { get { return 0f; } set { } }
    public void FollowPointer(POINTER_INFO pointer) { }
    public void AbortDrag() { }

    public void RaiseDragDropEvent(QuibDragDropParams parms)
    {
        if (dropListeners != null)
            dropListeners(parms);
    }

    public void AddDropListener(DragDropListener listener) { dropListeners += listener; }
    public void RemoveDropListener(DragDropListener listener) { dropListeners -= listener; }
    public void SetDropListener(DragDropListener listener) { dropListeners = listener; }
    public void SetDropHandler(DragDropHandler handler) { }
    public void AddDropHandler(DragDropHandler handler) { }
    public void RemoveDropHandler(DragDropHandler handler) { }
    public DragDropHandler GetDropHandler() { return null; }

    // ---- the UI object ----

    public virtual bool ControlEnabled
    {
        get { return controlEnabled; }
        set
        {
            controlEnabled = value;
            for (int i = 0; i < items.Count; ++i)
                items[i].ControlEnabled = value;
        }
    }

    public virtual bool ReleaseOnDisable
    {
        get { return releaseOnDisable; }
        set { releaseOnDisable = value; }
    }

    public IUIObject Self(ref POINTER_INFO pointer) { return this; }

    // The items' objects are the container's subjects: they leave the old one and join the new.
    public virtual IControlContainer Container
    {
        get { return container; }
        set
        {
            if (ReferenceEquals(value, container))
            {
                container = value;
                return;
            }
            if (container != null)
                for (int i = 0; i < items.Count; ++i)
                    container.RemoveSubject(items[i].gameObject);
            container = value;
            if (value != null)
                for (int i = 0; i < items.Count; ++i)
                    value.AddSubject(items[i].gameObject);
        }
    }

    // The container reached first on the way up takes the list; the list stores it as it is,
    // without moving its items' subjects.
    public bool AcceptContainer(IControlContainer c)
    {
        if (!ControlSupport.ReachesFirst(transform, c))
            return false;
        container = c;
        return true;
    }

    public virtual bool WantsFocus { get { return false; } }

    public virtual void SetInputListener(PointerInputDelegate listener) { inputListeners = listener; }
    public virtual void AddInputListener(PointerInputDelegate listener) { inputListeners += listener; }
    public virtual void RemoveInputListener(PointerInputDelegate listener) { inputListeners -= listener; }
    public virtual void SetChangeListener(ValueChangedDelegate listener) { changeListeners = listener; }
    public virtual void AddChangeListener(ValueChangedDelegate listener) { changeListeners += listener; }
    public virtual void RemoveChangeListener(ValueChangedDelegate listener) { changeListeners -= listener; }

    // ---- items ----

    public int Count { get { return items.Count; } }

    public IUIListObject GetItem(int index)
    {
        return index >= 0 && index < items.Count ? items[index] : null;
    }

    public void AddItem(GameObject itemObject)
    {
        IUIListObject item = itemObject == null ? null : itemObject.GetComponent(typeof(IUIListObject)) as IUIListObject;
        if (item == null)
        {
            Debug.LogWarning("The object \"" + (itemObject == null ? "(none)" : itemObject.name) + "\" has no list item component; the scroll list \"" +
                             name + "\" does not add it.");
            return;
        }
        AddItem(item, null);
    }

    public void AddItem(IUIListObject item) { AddItem(item, null); }

    public void AddItem(IUIListObject item, string text)
    {
        EnsureStarted();
        InsertItem(item, items.Count, text, false);
    }

    public void InsertItem(IUIListObject item, int position) { InsertItem(item, position, null, false); }
    public void InsertItem(IUIListObject item, int position, bool doEasing) { InsertItem(item, position, null, doEasing); }
    public void InsertItem(IUIListObject item, int position, string text) { InsertItem(item, position, text, false); }

    public void InsertItem(IUIListObject item, int position, string text, bool doEasing)
    {
        if (item == null)
            return;
        // Appending never animates the others.
        easeThisRepositioning = doEasing && position < items.Count;
        easingRequested = doEasing;
        EnsureStarted();
        GameObject itemObject = item.gameObject;
        if (activateWhenAdding && !itemObject.activeInHierarchy)
            itemObject.SetActive(true);
        if (!gameObject.activeInHierarchy)
            itemObject.SetActive(false);
        itemObject.layer = gameObject.layer;
        if (container != null)
            container.AddSubject(itemObject);
        Transform t = item.transform;
        t.parent = MoverTransform;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;
        t.localPosition = Vector3.zero;
        item.ListOwner = this;
        if (text != null)
            item.Text = text;
        int index = Mathf.Clamp(position, 0, items.Count);
        if (clipContents)
        {
            // The visibility pass shows it again when it lies in the window.
            item.Hide(true);
            if (!item.IsManaged)
                itemObject.SetActive(false);
        }
        item.Index = index;
        pendingItems.Add(item);
        if (index == items.Count)
        {
            items.Add(item);
            visibleItems.Add(item);
        }
        else
        {
            needFullReposition = true;
            items.Insert(index, item);
            InsertVisible(item, index);
        }
        if (positionItemsImmediately)
            LayOutPending();
    }

    // Keeps the visible list in list order; an item inserted at the front of a non-empty visible
    // list waits for the next visibility pass.
    void InsertVisible(IUIListObject item, int index)
    {
        if (visibleItems.Count == 0)
        {
            visibleItems.Add(item);
            return;
        }
        if (index <= 0)
            return;
        IUIListObject before = items[index - 1];
        int at = visibleItems.IndexOf(before);
        if (at >= 0)
            visibleItems.Insert(at + 1, item);
        else if (visibleItems[0].Index < index)
            visibleItems.Add(item);
        else
            visibleItems.Insert(0, item);
    }

    // What was added and not laid out: only appended items are placed incrementally.
    protected void LayOutPending()
    {
        if (!needFullReposition && !easeThisRepositioning)
            LayOutPendingIncrementally();
        else
        {
            RepositionItems();
            needFullReposition = false;
            pendingItems.Clear();
        }
    }

    public IUIListObject CreateItem(GameObject prefab) { return CreateItemAtEnd(prefab, null); }
    public IUIListObject CreateItem(GameObject prefab, string text) { return CreateItemAtEnd(prefab, text); }
    public IUIListObject CreateItem(GameObject prefab, int position) { return CreateItem(prefab, position, null, false); }
    public IUIListObject CreateItem(GameObject prefab, int position, bool doEasing) { return CreateItem(prefab, position, null, doEasing); }
    public IUIListObject CreateItem(GameObject prefab, int position, string text) { return CreateItem(prefab, position, text, false); }

    IUIListObject CreateItemAtEnd(GameObject prefab, string text)
    {
        EnsureStarted();
        return CreateItem(prefab, items.Count, text, false);
    }

    public IUIListObject CreateItem(GameObject prefab, int position, string text, bool doEasing)
    {
        IUIListObject source = prefab == null ? null : prefab.GetComponent(typeof(IUIListObject)) as IUIListObject;
        if (source == null)
            return null;
        // Every copy starts with the list's camera.
        source.ViewCamera = renderCamera;
        GameObject made;
        if (batcher != null)
        {
            if (source.IsContainer)
            {
                made = Instantiate(prefab) as GameObject;
                if (made == null)
                    return null;
                Component[] sprites = made.GetComponentsInChildren(typeof(SpriteRoot), true);
                for (int i = 0; i < sprites.Length; ++i)
                    batcher.AddSprite((SpriteRoot)sprites[i]);
            }
            else
            {
                SpriteRoot sprite = batcher.CreateFromPrefab(prefab, Vector3.zero, Quaternion.identity);
                if (sprite == null)
                    return null;
                made = sprite.gameObject;
            }
        }
        else
            made = Instantiate(prefab) as GameObject;
        IUIListObject item = made == null ? null : made.GetComponent(typeof(IUIListObject)) as IUIListObject;
        if (item == null)
            return null;
        InsertItem(item, position, text, doEasing);
        return item;
    }

    public void RemoveItem(int index, bool destroy) { RemoveItem(index, destroy, false); }

    public void RemoveItem(int index, bool destroy, bool doEasing)
    {
        if (index < 0 || index >= items.Count)
            return;
        // Removing the last item never animates the others.
        easeThisRepositioning = doEasing && index != items.Count - 1;
        easingRequested = doEasing;
        IUIListObject item = items[index];
        if (container != null)
            container.RemoveSubject(item.gameObject);
        if (ReferenceEquals(selectedItem, item))
        {
            selectedItem = null;
            item.Selected = false;
        }
        // The last click was on the item, or on a control inside it.
        if (lastClickedItem != null && (ReferenceEquals(lastClickedItem, item) || ReferenceEquals(ClickedContainer(), item)))
            lastClickedItem = null;
        visibleItems.Remove(item);
        pendingItems.Remove(item);
        if (destroy)
        {
            item.Delete();
            Destroy(item.gameObject);
        }
        else
        {
            item.transform.parent = null;
            item.gameObject.SetActive(false);
        }
        items.RemoveAt(index);
        PositionItems();
    }

    // The container of the object clicked last, when that object still lives.
    object ClickedContainer()
    {
        CorvaEngine.Object engineObject = lastClickedItem as CorvaEngine.Object;
        if ((object)engineObject != null && engineObject == null)
            return null;
        return lastClickedItem.Container;
    }

    public void RemoveItem(IUIListObject item, bool destroy) { RemoveItem(item, destroy, false); }

    public void RemoveItem(IUIListObject item, bool destroy, bool doEasing)
    {
        for (int i = 0; i < items.Count; ++i)
            if (ReferenceEquals(items[i], item))
            {
                RemoveItem(i, destroy, doEasing);
                return;
            }
    }

    // With destroy, the items' objects go a few a frame (itemsDeletedPerFrame) through the
    // deletion routine, so that a long list does not stall one frame.
    public void ClearList(bool destroy)
    {
        if (container != null)
            for (int i = 0; i < items.Count; ++i)
                container.RemoveSubject(items[i].gameObject);
        selectedItem = null;
        lastClickedItem = null;
        for (int i = 0; i < items.Count; ++i)
        {
            IUIListObject item = items[i];
            item.transform.parent = null;
            item.gameObject.SetActive(false);
            if (destroy)
                itemsToDelete.Enqueue(item);
        }
        if (destroy)
            StartDeleting();
        visibleItems.Clear();
        items.Clear();
        pendingItems.Clear();
        PositionItems();
    }

    // A routine cannot run on an inactive list: the queue then waits for the list's enabling.
    void StartDeleting()
    {
        if (itemsToDelete.Count > 0 && gameObject.activeInHierarchy)
            StartCoroutine(kDeleteRoutineName);
    }

    IEnumerator DeleteQueuedItems()
    {
        return new DestroyQueuedItemsRoutine(this);
    }

    // What the deletion routine works through, and how many it may destroy a frame (at least
    // one, so that the queue always empties).
    internal Queue<IUIListObject> ItemsToDelete { get { return itemsToDelete; } }
    internal int ItemsDeletedPerFrame { get { return itemsDeletedPerFrame > 0 ? itemsDeletedPerFrame : 1; } }

    // ---- selection and clicks ----

    public IUIListObject SelectedItem
    {
        get { return selectedItem; }
        set
        {
            IUIListObject previous = selectedItem;
            if (selectedItem != null)
                selectedItem.Selected = false;
            if (value == null)
            {
                selectedItem = null;
                return;
            }
            selectedItem = value;
            value.Selected = true;
            if (!ReferenceEquals(value, previous) && changeListeners != null)
                changeListeners(this);
        }
    }

    public void SetSelectedIndex(int index)
    {
        IUIListObject previous = selectedItem;
        if (selectedItem != null)
            selectedItem.Selected = false;
        if (index < 0 || index >= items.Count)
        {
            selectedItem = null;
            if (previous != null && changeListeners != null)
                changeListeners(this);
            return;
        }
        selectedItem = items[index];
        selectedItem.Selected = true;
        if (!ReferenceEquals(selectedItem, previous) && changeListeners != null)
            changeListeners(this);
    }

    public void DidSelect(IUIListObject item)
    {
        if (selectedItem != null)
            selectedItem.Selected = false;
        selectedItem = item;
        if (item != null)
            item.Selected = true;
        DidClick(item);
    }

    // The clicked object may be an item or a control inside an item container.
    public void DidClick(IUIObject item)
    {
        lastClickedItem = item;
        if (invokeTarget != null)
            invokeTarget.Invoke(invokeMethod, 0f);
        if (changeListeners != null)
            changeListeners(this);
    }

    public IUIObject LastClickedItem { get { return lastClickedItem; } }

    public void AddItemSnappedListener(ItemSnappedListener listener) { itemSnappedListeners += listener; }
    public void RemoveItemSnappedListener(ItemSnappedListener listener) { itemSnappedListeners -= listener; }

    // The editing tool's method picker; nothing in a running game.
    public void EditorInvokeHook(int state, IScriptSelectionGUI gui)
    {
        if (gui != null && !SpriteKitPlayMode.IsPlaying)
            invokeTarget = gui.SelectScriptMethod(invokeTarget, ref invokeMethod);
    }

    // ---- life cycle ----

    void EnsureStarted()
    {
        if (!awakened)
            Awake();
        if (!started)
            Start();
    }

    protected Transform MoverTransform
    {
        get
        {
            if ((object)m_MoverTransform == null && mover != null)
                m_MoverTransform = mover.transform;
            return m_MoverTransform;
        }
    }

    public virtual void Awake()
    {
        if (awakened)
            return;
        awakened = true;
        if (direction == ScrollDirection.Reverse)
            scrollPosition = 1f;
        scrollEasing = QuibAnimation.GetEasingFunction((QuibAnimation.EASING_TYPE)snapEasing);
        velocityLerpFactor = velocitySampleInterval / 0.045f;
    }

    public virtual void Start()
    {
        if (started)
            return;
        started = true;
        if (!awakened)
            Awake();
        if (mover == null)
        {
            mover = new GameObject(kMoverName);
            Transform t = mover.transform;
            t.parent = transform;
            t.localPosition = moverOffset;
            t.localRotation = Quaternion.identity;
            t.localScale = Vector3.one;
        }
        m_MoverTransform = mover.transform;
        CalcViewableArea();
        lastRealTime = Time.realtimeSinceStartup;
        Transform own = transform;
        savedPosition = own.position;
        savedRotation = own.rotation;
        savedScale = own.lossyScale;
        UpdateClippingRect();
        if (scrollBar != null)
        {
            scrollBar.AddChangeListener(OnScrollBarChanged);
            scrollBar.AddInputListener(OnScrollBarInput);
        }
        if (collider == null && touchScroll)
            AddWindowCollider();
        if (sceneItems != null)
            for (int i = 0; i < sceneItems.Length; ++i)
                if (sceneItems[i] != null)
                    AddItem(sceneItems[i]);
        if (prefabItems != null)
        {
            GameObject first = prefabItems.Length > 0 && prefabItems[0] != null ? prefabItems[0].item : null;
            for (int i = 0; i < prefabItems.Length; ++i)
            {
                ScrollListPrefabEntry entry = prefabItems[i];
                if (entry == null)
                    continue;
                string label = string.IsNullOrEmpty(entry.label) ? null : entry.label;
                if (entry.item != null)
                    CreateItem(entry.item, label);
                else if (first != null)
                    CreateItem(first, label);
            }
        }
        // An unset threshold, or one that is no distance, takes the manager's tap limit.
        if ((float.IsNaN(dragThreshold) || dragThreshold < 0f) && UIManager.Exists)
            dragThreshold = UIManager.Instance.tapMoveLimit;
    }

    BoxCollider AddWindowCollider()
    {
        BoxCollider box = gameObject.AddComponent(typeof(BoxCollider)) as BoxCollider;
        if (box == null)
            return null;
        box.size = new Vector3(viewableAreaActual.x, viewableAreaActual.y, 0.001f);
        box.center = WindowBoxCentre();
        box.isTrigger = true;
        return box;
    }

    public virtual void OnEnable()
    {
        if (!gameObject.activeSelf)
            gameObject.SetActive(true);
        if (repositionOnEnable)
            RepositionItems();
        ClipItems();
        StartDeleting();
    }

    public virtual void OnDisable()
    {
        if (!SpriteKitPlayMode.IsPlaying)
            return;
        if (QuibAnimationPump.Exists)
        {
            QuibAnimationPump.Instance.StopAnimationsOf(gameObject);
            QuibAnimationPump.Instance.StopAnimationsOf(this);
        }
        if (releaseOnDisable && UIManager.Exists)
            UIManager.Instance.ClearTarget(this);
    }
}
