// Owns every animation of the kit: ticks the running ones once a frame on real time, newest first,
// and keeps the idle ones in a free list per kind, so starting an animation allocates nothing once
// the pools are warm. All its state is static and shared by the one pump component, which is made
// on first use on a game object of its own.
using System;
using System.Collections;
using CorvaEngine;

public class QuibAnimationPump : MonoBehaviour
{
    public const string kObjectName = "Sprite Animation Pump";
    const int kKindCount = 21;

    static QuibAnimationPump instance;
    static QuibLinkedList<QuibAnimation>[] freeLists;
    static QuibLinkedList<QuibAnimation> runningList;
    static bool loopStarted;
    static bool loopIdle = true;
    static float s_TimeScale = 1f;
    static float lastTime;
    static float now;
    static float scaledDelta;
    static float pauseStart;
    static QuibAnimation removal;
    // A disabled pump's loop may be left suspended by the engine; a new loop owns the pump from
    // the generation it started in, so an old one never runs beside it.
    static int loopGeneration;
    // The next animation of every walk over the running list in progress (walks nest when a
    // callback stops animations): removing an animation moves the walks standing before it on.
    static QuibAnimation[] walkNext = new QuibAnimation[8];
    static int walkDepth;

    // Every start and stop asks for the pump, and an engine liveness test is a call into the engine:
    // the pump drops its own reference when it is destroyed (OnDestroy), so a reference test does.
    public static QuibAnimationPump Instance
    {
        get
        {
            if ((object)instance == null)
            {
                GameObject holder = new GameObject(kObjectName);
                QuibAnimationPump added = holder.AddComponent(typeof(QuibAnimationPump)) as QuibAnimationPump;
                if (added != null)
                    instance = added;
            }
            return instance;
        }
    }

    public static bool Exists { get { return instance != null; } }

    public static float timeScale
    {
        get { return s_TimeScale; }
        // NaN and negative scales stop time rather than run it backwards.
        set { s_TimeScale = value > 0f ? value : 0f; }
    }

    public static QuibAnimation CreateAnimation(QuibAnimation.ANIM_TYPE type)
    {
        switch (type)
        {
            case QuibAnimation.ANIM_TYPE.CLIP_PLAYBACK: return new ClipPlaybackAnimation();
            case QuibAnimation.ANIM_TYPE.SPRITE_COLOR: return new SpriteColorAnimation();
            case QuibAnimation.ANIM_TYPE.MATERIAL_COLOR: return new MaterialColorAnimation();
            case QuibAnimation.ANIM_TYPE.TEXT_COLOR: return new TextColorAnimation();
            case QuibAnimation.ANIM_TYPE.LOCAL_POSITION: return new LocalPositionAnimation();
            case QuibAnimation.ANIM_TYPE.POSITION_RECOIL: return new PositionRecoilAnimation();
            case QuibAnimation.ANIM_TYPE.POSITION_JITTER: return new PositionJitterAnimation();
            case QuibAnimation.ANIM_TYPE.POSITION_WOBBLE: return new PositionWobbleAnimation();
            case QuibAnimation.ANIM_TYPE.POSITION_SWAY: return new PositionSwayAnimation();
            case QuibAnimation.ANIM_TYPE.LOCAL_SCALE: return new LocalScaleAnimation();
            case QuibAnimation.ANIM_TYPE.SCALE_RECOIL: return new ScaleRecoilAnimation();
            case QuibAnimation.ANIM_TYPE.LOCAL_ROTATION: return new LocalRotationAnimation();
            case QuibAnimation.ANIM_TYPE.ROTATION_RECOIL: return new RotationRecoilAnimation();
            case QuibAnimation.ANIM_TYPE.ROTATION_SWAY: return new RotationSwayAnimation();
            case QuibAnimation.ANIM_TYPE.ROTATION_WOBBLE: return new RotationWobbleAnimation();
            case QuibAnimation.ANIM_TYPE.AUDIO_VOLUME: return new AudioVolumeAnimation();
            case QuibAnimation.ANIM_TYPE.AUDIO_PITCH: return new AudioPitchAnimation();
            case QuibAnimation.ANIM_TYPE.SCREEN_POSITION: return new ScreenPositionAnimation();
            case QuibAnimation.ANIM_TYPE.SPRITE_ALPHA: return new SpriteAlphaAnimation();
            case QuibAnimation.ANIM_TYPE.TEXT_ALPHA: return new TextAlphaAnimation();
            case QuibAnimation.ANIM_TYPE.LOCAL_EULER: return new LocalEulerAnimation();
            default: return null;
        }
    }

    public QuibAnimation GetAnimation(QuibAnimation.ANIM_TYPE type)
    {
        int kind = (int)type;
        if (freeLists != null && kind >= 0 && kind < kKindCount)
        {
            QuibLinkedList<QuibAnimation> free = freeLists[kind];
            if (free != null && !free.Empty)
            {
                QuibAnimation taken = free.Head;
                free.Remove(taken);
                taken.holder = null;
                return taken;
            }
        }
        return CreateAnimation(type);
    }

    public static void Recycle(QuibAnimation animation)
    {
        if (animation == null)
            return;
        // Recycling a running animation takes it out of the running list first; one already idle
        // stays where it is (linking it twice would join two lists).
        if (animation.holder != null)
        {
            if (animation.holder != runningList)
                return;
            Unlink(animation);
            animation.running = false;
        }
        animation.ClearCallbacks();
        if (freeLists == null)
            freeLists = new QuibLinkedList<QuibAnimation>[kKindCount];
        int kind = (int)animation.type;
        if (kind >= 0 && kind < kKindCount)
        {
            if (freeLists[kind] == null)
                freeLists[kind] = new QuibLinkedList<QuibAnimation>();
            freeLists[kind].Add(animation);
            animation.holder = freeLists[kind];
        }
        animation.ResetForReuse();
    }

    public void AddAnimation(QuibAnimation animation)
    {
        if (!animation.running)
        {
            if (runningList == null)
                runningList = new QuibLinkedList<QuibAnimation>();
            // One that finished in this frame's walk and is started again by its own callback is
            // still linked: it stays where it is.
            if (animation.holder != runningList)
            {
                // Taken back from a free list (a start that ended its own earlier run).
                if (animation.holder != null)
                    animation.holder.Remove(animation);
                runningList.Add(animation);
                animation.holder = runningList;
            }
            animation.running = true;
        }
        StartPump();
    }

    public void StartPump()
    {
        if (loopStarted || !enabled || !gameObject.activeInHierarchy)
            return;
        loopStarted = true;
        StartCoroutine(PumpStartRoutine());
    }

    // Starts every element of a transition: the colour and alpha kinds on each extra subject (newest
    // first) and on the main subject, the others on the main subject only. Each animation that runs
    // gets a node of the transition's pool; one that cannot start goes straight back to its pool,
    // and a kind that gives no animation is skipped.
    public void StartTransition(QuibTransition transition)
    {
        if (transition == null)
            return;
        // Asked once: every liveness test of an engine object is a call into the engine.
        StartTransition(transition, transition.MainSubject != null);
    }

    // The transition's start, which has already asked whether its main subject lives.
    internal void StartTransition(QuibTransition transition, bool hasMain)
    {
        if (transition == null || transition.kinds == null)
            return;
        QuibAnimation.ANIM_TYPE[] kinds = transition.kinds;
        AnimationParams[] records = transition.animParams;
        GameObject main = transition.MainSubject;
        for (int i = 0; i < kinds.Length; ++i)
        {
            AnimationParams record = records != null && i < records.Length ? records[i] : null;
            if (record == null)
                continue;
            QuibAnimation.ANIM_TYPE kind = kinds[i];
            QuibLinkedList<QuibListNode<GameObject>> extra = transition.ExtraSubjects;
            if (IsColourKind(kind) && extra != null && !extra.Empty)
                for (QuibListNode<GameObject> s = extra.Head; s != null; s = s.Next)
                    StartElement(transition, kind, s.val, record);
            if (hasMain)
                StartElement(transition, kind, main, record);
        }
    }

    static bool IsColourKind(QuibAnimation.ANIM_TYPE kind)
    {
        return kind == QuibAnimation.ANIM_TYPE.SPRITE_COLOR || kind == QuibAnimation.ANIM_TYPE.MATERIAL_COLOR
            || kind == QuibAnimation.ANIM_TYPE.TEXT_COLOR || kind == QuibAnimation.ANIM_TYPE.SPRITE_ALPHA
            || kind == QuibAnimation.ANIM_TYPE.TEXT_ALPHA;
    }

    void StartElement(QuibTransition transition, QuibAnimation.ANIM_TYPE kind, GameObject subject, AnimationParams record)
    {
        QuibAnimation a = GetAnimation(kind);
        if (a == null)
            return;
        record.owner = transition;
        if (!a.StartFromParams(subject, record))
        {
            Recycle(a);
            return;
        }
        if (a.running)
        {
            QuibListNode<QuibAnimation> node = transition.TakeNode();
            node.val = a;
            a.data = node;
        }
    }

    public void StopAnimation(QuibAnimation animation) { StopAnimation(animation, false); }

    public void StopAnimation(QuibAnimation animation, bool jumpToEnd)
    {
        if (animation == null || !animation.running)
            return;
        if (jumpToEnd)
            animation.End();
        else
            animation.Finish();
        // A completed callback that started it again keeps it running.
        if (!animation.running)
            Recycle(animation);
    }

    public void StopAnimationsOf(object subject) { StopMatching(subject, false, -1, false); }
    public void StopAnimationsOf(object subject, bool jumpToEnd) { StopMatching(subject, jumpToEnd, -1, false); }
    public void StopAndEndAnimationsOf(object subject) { StopMatching(subject, true, -1, false); }
    public void StopAnimationsOfType(object subject, QuibAnimation.ANIM_TYPE type, bool jumpToEnd) { StopMatching(subject, jumpToEnd, (int)type, false); }
    public void AbandonAnimationsOf(object subject) { StopMatching(subject, false, -1, true); }

    void StopMatching(object subject, bool jumpToEnd, int kind, bool abandon)
    {
        if (runningList == null)
            return;
        int slot = BeginWalk();
        QuibAnimation a = runningList.Head;
        while (a != null)
        {
            walkNext[slot] = a.Next;
            if (a.running && ReferenceEquals(a.GetSubject(), subject) && (kind < 0 || (int)a.type == kind))
            {
                if (abandon)
                {
                    a.Abandon();
                    Recycle(a);
                }
                else
                    StopAnimation(a, jumpToEnd);
            }
            a = walkNext[slot];
        }
        EndWalk();
    }

    public void EndAll() { ForEachRunning(0); }
    public void StopAll() { ForEachRunning(1); }
    public void PauseAll() { ForEachRunning(2); }
    public void ResumeAll() { ForEachRunning(3); }

    void ForEachRunning(int what)
    {
        if (runningList == null)
            return;
        int slot = BeginWalk();
        QuibAnimation a = runningList.Head;
        while (a != null)
        {
            walkNext[slot] = a.Next;
            switch (what)
            {
                case 0: a.StopAndEnd(); break;
                case 1: a.Stop(); break;
                case 2: a.SetPaused(true); break;
                default: a.SetPaused(false); break;
            }
            a = walkNext[slot];
        }
        EndWalk();
    }

    // The animation the frame loop is removing, while it is recycled (its callbacks may ask).
    public static QuibAnimation Removing { get { return removal; } }

    public int RunningCount { get { return runningList == null ? 0 : runningList.Count; } }

    // The running animations, newest first (tests and tools).
    public static QuibAnimation FirstRunning { get { return runningList == null ? null : runningList.Head; } }

    // One pass of the frame loop with this (scaled) delta: every running animation is ticked once,
    // newest first, and those that ended are recycled. An animation whose step throws is logged,
    // dropped and recycled, and the others go on.
    public static void Tick(float delta)
    {
        if (runningList == null)
            return;
        int slot = BeginWalk();
        QuibAnimation a = runningList.Head;
        while (a != null)
        {
            walkNext[slot] = a.Next;
            bool keep;
            try
            {
                keep = a.Tick(delta);
            }
            catch (Exception e)
            {
                Debug.LogError("Sprite animation " + a.type + " dropped: its step threw " + e);
                a.running = false;
                keep = false;
            }
            if (!keep && !a.running && a.holder == runningList)
            {
                removal = a;
                Recycle(a);
                removal = null;
            }
            a = walkNext[slot];
        }
        EndWalk();
    }

    static int BeginWalk()
    {
        if (walkDepth == walkNext.Length)
            Array.Resize(ref walkNext, walkNext.Length * 2);
        walkNext[walkDepth] = null;
        return walkDepth++;
    }

    static void EndWalk() { walkNext[--walkDepth] = null; }

    static void Unlink(QuibAnimation animation)
    {
        for (int i = 0; i < walkDepth; ++i)
            if (ReferenceEquals(walkNext[i], animation))
                walkNext[i] = animation.Next;
        runningList.Remove(animation);
        animation.holder = null;
    }

    public void Awake()
    {
        instance = this;
        freeLists = new QuibLinkedList<QuibAnimation>[kKindCount];
        runningList = new QuibLinkedList<QuibAnimation>();
        loopStarted = false;
        loopIdle = true;
        ++loopGeneration;
        s_TimeScale = 1f;
    }

    public void OnEnable()
    {
        if (runningList != null && !runningList.Empty)
            StartPump();
    }

    // The engine stops a disabled pump's coroutines: the loop is marked idle so that the next start
    // makes a new one.
    public void OnDisable()
    {
        if (instance != this)
            return;
        loopStarted = false;
        loopIdle = true;
        ++loopGeneration;
    }

    public void OnDestroy()
    {
        if (instance != this)
            return;
        freeLists = null;
        runningList = null;
        removal = null;
        instance = null;
        loopStarted = false;
        loopIdle = true;
        ++loopGeneration;
    }

    public void OnLevelWasLoaded(int level)
    {
        if (runningList == null)
            return;
        int slot = BeginWalk();
        QuibAnimation a = runningList.Head;
        while (a != null)
        {
            walkNext[slot] = a.Next;
            a.Abandon();
            Recycle(a);
            a = walkNext[slot];
        }
        EndWalk();
    }

    public void OnApplicationPause(bool paused)
    {
        if (paused)
            pauseStart = Time.realtimeSinceStartup;
        lastTime += Time.realtimeSinceStartup - pauseStart;
    }

    IEnumerator PumpStartRoutine()
    {
        while (!loopIdle)
            yield return null;
        StartCoroutine(PumpLoopRoutine());
    }

    IEnumerator PumpLoopRoutine()
    {
        int generation = loopGeneration;
        lastTime = Time.realtimeSinceStartup;
        loopIdle = false;
        while (loopStarted && generation == loopGeneration)
        {
            now = Time.realtimeSinceStartup;
            scaledDelta = (now - lastTime) * s_TimeScale;
            lastTime = now;
            Tick(scaledDelta);
            yield return null;
        }
        if (generation == loopGeneration)
            loopIdle = true;
    }
}
