// Steps every sprite that plays a frame animation, once per displayed frame, with the real time
// elapsed since the last tick times its own time scale, so frame animations run on while the
// game's time scale changes. One ticker, on a game object of its own made on first use, which
// survives scene loads: persistent sprites keep ticking, and sprites leave the list in their own
// OnDestroy. The list is intrusive (the items' own links) and allocates nothing.
using System.Collections;
using CorvaEngine;

public class FrameAnimationTicker : MonoBehaviour
{
    public const string kObjectName = "Sprite Frame Ticker";

    static FrameAnimationTicker instance;
    static IFrameAnimated head;
    static IFrameAnimated cursor;
    static IFrameAnimated cursorNext;
    static float timeScale = 1f;
    static float lastTickTime;
    static float tickTime;
    static float tickDelta;
    static float pauseStartTime;
    static bool paused;
    static bool pumpStarted;
    static bool loopIdle = true;

    public static FrameAnimationTicker Instance
    {
        get
        {
            if (instance == null)
            {
                GameObject holder = new GameObject(kObjectName);
                DontDestroyOnLoad(holder);
                holder.AddComponent(typeof(FrameAnimationTicker));
            }
            return instance;
        }
    }

    public static void Add(IFrameAnimated item)
    {
        if (head != null)
        {
            item.NextItem = head;
            head.PrevItem = item;
            head = item;
            return;
        }
        head = item;
        Instance.StartPump();
    }

    public static void Remove(IFrameAnimated item)
    {
        if (item == null)
            return;
        // A step that removes the item the walk goes to next (a callback stopping another sprite)
        // moves the walk on past it.
        if (ReferenceEquals(item, cursorNext))
            cursorNext = item.NextItem as IFrameAnimated;
        if (ReferenceEquals(item, head))
        {
            head = item.NextItem as IFrameAnimated;
            // The new head keeps no link back to the item that left.
            if (head != null)
                head.PrevItem = null;
        }
        else if (item.NextItem != null)
        {
            if (item.PrevItem != null)
                item.PrevItem.NextItem = item.NextItem;
            item.NextItem.PrevItem = item.PrevItem;
        }
        else if (item.PrevItem != null)
            item.PrevItem.NextItem = null;
        item.NextItem = null;
        item.PrevItem = null;
    }

    public static bool IsRunning { get { return pumpStarted; } }

    public static float TimeScale
    {
        get { return timeScale; }
        set { timeScale = Mathf.Max(0f, value); }
    }

    // Whether the game's time scale was 0 at the last tick, and since when (real time).
    public static bool Paused { get { return paused; } }
    public static float PausedSince { get { return pauseStartTime; } }

    // The items in the order the next tick steps them (tests and tools).
    public static IFrameAnimated Head { get { return head; } }

    public void Awake()
    {
        timeScale = 1f;
        paused = false;
        pumpStarted = false;
        loopIdle = true;
        instance = this;
    }

    // The list goes with the ticker: every item's links are cleared, so none is left pointing
    // into a list that no longer exists.
    public void OnDestroy()
    {
        if (instance != this)
            return;
        IFrameAnimated item = head;
        while (item != null)
        {
            IFrameAnimated next = item.NextItem as IFrameAnimated;
            item.NextItem = null;
            item.PrevItem = null;
            item = next;
        }
        head = cursor = cursorNext = null;
        instance = null;
        pumpStarted = false;
        loopIdle = true;
    }

    public void StartPump()
    {
        if (pumpStarted)
            return;
        pumpStarted = true;
        StartCoroutine(Starter());
    }

    // The pause is recorded only: frame animations run on real time through it, as the ticker
    // exists to do, and no step is ever negative.
    public void SetPaused(bool pause)
    {
        if (pause && !paused)
            pauseStartTime = Time.realtimeSinceStartup;
        paused = pause;
    }

    IEnumerator Starter()
    {
        while (true)
        {
            if (loopIdle)
            {
                StartCoroutine(TickLoop());
                yield break;
            }
            yield return null;
        }
    }

    IEnumerator TickLoop()
    {
        lastTickTime = Time.realtimeSinceStartup;
        loopIdle = false;
        while (pumpStarted)
        {
            bool stopped = Time.timeScale == 0f;
            if (!paused && stopped)
                SetPaused(true);
            else if (paused && !stopped)
                SetPaused(false);
            yield return null;
            tickTime = Time.realtimeSinceStartup;
            tickDelta = (float)(((double)tickTime - lastTickTime) * timeScale);
            lastTickTime = tickTime;
            StepAll(tickDelta);
        }
        loopIdle = true;
    }

    // One tick's walk: every item gets the step. The successor is taken before each step, so an
    // item may leave the list inside its own step (and Remove moves the walk past any other item
    // a step takes out).
    public static void StepAll(float delta)
    {
        cursor = head;
        while (cursor != null)
        {
            cursorNext = cursor.NextItem as IFrameAnimated;
            cursor.StepAnimation(delta);
            cursor = cursorNext;
        }
        cursor = cursorNext = null;
    }
}
