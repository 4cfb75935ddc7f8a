// A named group of animations that a control plays when it enters a state: every element names an
// animation kind and carries its parameter record. All elements start together on the main subject
// (and the colour and alpha ones on the extra subjects too); the transition keeps one pooled node
// per animation still running and tells its listeners when the group has ended. Endless elements
// are not waited for: they run on until the next Stop, End or Start.
using System;
using CorvaEngine;

public class QuibTransition
{
    public const string kLabelSeparator = " - ";

    public string name;
    public QuibAnimation.ANIM_TYPE[] kinds;
    public AnimationParams[] animParams;
    QuibLinkedList<QuibListNode<QuibAnimation>> runningNodes;
    QuibLinkedList<QuibListNode<QuibAnimation>> freeNodes;
    GameObject m_MainSubject;
    QuibLinkedList<QuibListNode<GameObject>> extraSubjects;
    TransitionCallback endedDelegate;
    TransitionCallback startedDelegate;
    public bool modified;
    bool suppressEnded;
    // The completed callback every animation of the transition gets, made once so that a start
    // allocates nothing once the node pool is warm.
    AnimationCallback m_EndedCallback;

    public QuibTransition() : this(null) { }

    public QuibTransition(string name)
    {
        this.name = name;
        kinds = new QuibAnimation.ANIM_TYPE[0];
        animParams = new AnimationParams[0];
        freeNodes = new QuibLinkedList<QuibListNode<QuibAnimation>>();
        extraSubjects = new QuibLinkedList<QuibListNode<GameObject>>();
    }

    public AnimationCallback EndedCallback
    {
        get
        {
            if (m_EndedCallback == null)
                m_EndedCallback = new AnimationCallback(OnAnimationEnded);
            return m_EndedCallback;
        }
    }

    public void AddEndDelegate(TransitionCallback callback) { endedDelegate = (TransitionCallback)Delegate.Combine(endedDelegate, callback); }
    public void RemoveEndDelegate(TransitionCallback callback) { endedDelegate = (TransitionCallback)Delegate.Remove(endedDelegate, callback); }
    public void AddStartDelegate(TransitionCallback callback) { startedDelegate = (TransitionCallback)Delegate.Combine(startedDelegate, callback); }
    public void RemoveStartDelegate(TransitionCallback callback) { startedDelegate = (TransitionCallback)Delegate.Remove(startedDelegate, callback); }

    public GameObject MainSubject { get { return m_MainSubject; } set { m_MainSubject = value; } }
    public QuibLinkedList<QuibListNode<GameObject>> ExtraSubjects { get { return extraSubjects; } }

    public void AddSubject(GameObject subject)
    {
        if (extraSubjects == null)
            extraSubjects = new QuibLinkedList<QuibListNode<GameObject>>();
        extraSubjects.Add(new QuibListNode<GameObject>(subject));
    }

    public void RemoveSubject(GameObject subject)
    {
        if (extraSubjects == null)
            return;
        QuibListNode<GameObject> cursor = extraSubjects.Current;
        QuibListNode<GameObject> node = extraSubjects.Head;
        while (node != null)
        {
            QuibListNode<GameObject> following = node.Next;
            if (node.val == subject)
                extraSubjects.Remove(node);
            node = following;
        }
        extraSubjects.Current = cursor;
    }

    public void Start()
    {
        // The main subject's liveness is asked once for the whole start (a call into the engine).
        bool hasMain = m_MainSubject != null;
        if (!hasMain && (extraSubjects == null || extraSubjects.Empty))
            return;
        Stop();
        if (startedDelegate != null)
            startedDelegate(this);
        QuibAnimationPump.Instance.StartTransition(this, hasMain);
        if (runningNodes == null || runningNodes.Empty)
            NotifyEnded();
    }

    public QuibListNode<QuibAnimation> TakeNode()
    {
        if (runningNodes == null)
            runningNodes = new QuibLinkedList<QuibListNode<QuibAnimation>>();
        if (freeNodes == null)
            freeNodes = new QuibLinkedList<QuibListNode<QuibAnimation>>();
        QuibListNode<QuibAnimation> node = freeNodes.Head;
        if (node != null)
            freeNodes.Remove(node);
        else
            node = new QuibListNode<QuibAnimation>(null);
        runningNodes.Add(node);
        return node;
    }

    public void OnAnimationEnded(QuibAnimation animation)
    {
        QuibListNode<QuibAnimation> node = animation == null ? null : animation.data as QuibListNode<QuibAnimation>;
        if (node == null || runningNodes == null)
            return;
        Release(node);
        if (endedDelegate == null || suppressEnded)
            return;
        for (QuibListNode<QuibAnimation> n = runningNodes.Head; n != null; n = n.Next)
            if (HoldsOneShot(n))
                return;
        NotifyEnded();
    }

    public void End()
    {
        if (runningNodes == null || runningNodes.Empty)
            return;
        suppressEnded = true;
        QuibAnimationPump pump = QuibAnimationPump.Instance;
        QuibListNode<QuibAnimation> node = runningNodes.Head;
        while (node != null)
        {
            QuibListNode<QuibAnimation> following = node.Next;
            QuibAnimation a = Owned(node);
            if (a != null)
            {
                a.completedDelegate = null;
                pump.StopAnimation(a, true);
            }
            Release(node);
            node = following;
        }
        suppressEnded = false;
        NotifyEnded();
    }

    public void Stop()
    {
        if (runningNodes == null)
            return;
        QuibListNode<QuibAnimation> cursor = runningNodes.Current;
        if (!runningNodes.Empty)
        {
            suppressEnded = true;
            QuibAnimationPump pump = QuibAnimationPump.Instance;
            QuibListNode<QuibAnimation> node = runningNodes.Head;
            while (node != null)
            {
                QuibListNode<QuibAnimation> following = node.Next;
                QuibAnimation a = Owned(node);
                if (a != null)
                {
                    a.completedDelegate = null;
                    // Offsets jump to their ends so that a restart adds to the settled value.
                    pump.StopAnimation(a, a.mode == QuibAnimation.ANIM_MODE.BY);
                }
                Release(node);
                node = following;
            }
            suppressEnded = false;
            NotifyEnded();
        }
        runningNodes.Current = cursor;
    }

    public void Pause() { SetPaused(true); }
    public void Resume() { SetPaused(false); }

    void SetPaused(bool value)
    {
        if (runningNodes == null)
            return;
        for (QuibListNode<QuibAnimation> n = runningNodes.Head; n != null; n = n.Next)
        {
            QuibAnimation a = Owned(n);
            if (a != null)
                a.SetPaused(value);
        }
    }

    public bool IsRunning()
    {
        if (runningNodes == null)
            return false;
        for (QuibListNode<QuibAnimation> n = runningNodes.Head; n != null; n = n.Next)
            if (HoldsOneShot(n))
                return true;
        return false;
    }

    public bool IsRunningAny() { return runningNodes != null && !runningNodes.Empty; }

    public void NotifyEnded()
    {
        if (!suppressEnded && endedDelegate != null)
            endedDelegate(this);
    }

    public void CopyFrom(QuibTransition source)
    {
        modified = false;
        if (source.kinds == null)
            return;
        kinds = (QuibAnimation.ANIM_TYPE[])source.kinds.Clone();
        animParams = new AnimationParams[kinds.Length];
        for (int i = 0; i < animParams.Length; ++i)
        {
            animParams[i] = new AnimationParams(this);
            if (source.animParams != null && i < source.animParams.Length && source.animParams[i] != null)
                animParams[i].CopyFrom(source.animParams[i]);
        }
    }

    public int AddElement()
    {
        modified = true;
        int count = kinds == null ? 0 : kinds.Length;
        Array.Resize(ref kinds, count + 1);
        Array.Resize(ref animParams, count + 1);
        kinds[count] = QuibAnimation.ANIM_TYPE.LOCAL_POSITION;
        animParams[count] = new AnimationParams(this);
        return count;
    }

    public AnimationParams AddElement(QuibAnimation.ANIM_TYPE kind)
    {
        int index = AddElement();
        kinds[index] = kind;
        return animParams[index];
    }

    public void RemoveElementAt(int index)
    {
        if (kinds == null || index < 0 || index >= kinds.Length)
            return;
        modified = true;
        kinds = RemoveAt(kinds, index);
        if (animParams != null && index < animParams.Length)
            animParams = RemoveAt(animParams, index);
    }

    public void SetElementKind(int index, QuibAnimation.ANIM_TYPE kind)
    {
        if (kinds == null || index < 0 || index >= kinds.Length)
            return;
        if (kinds[index] != kind)
            modified = true;
        kinds[index] = kind;
    }

    public string[] GetElementLabels()
    {
        int count = kinds == null ? 0 : kinds.Length;
        string[] labels = new string[count];
        for (int i = 0; i < count; ++i)
        {
            labels[i] = i.ToString(System.Globalization.CultureInfo.InvariantCulture) + kLabelSeparator + kinds[i].ToString();
            if (animParams != null && i < animParams.Length && animParams[i] != null)
                animParams[i].owner = this;
        }
        return labels;
    }

    static T[] RemoveAt<T>(T[] array, int index)
    {
        T[] shorter = new T[array.Length - 1];
        Array.Copy(array, 0, shorter, 0, index);
        Array.Copy(array, index + 1, shorter, index, array.Length - index - 1);
        return shorter;
    }

    // The animation a node holds, while it is still this transition's: one abandoned by the pump
    // (a level load) goes back to its pool and may already serve someone else.
    static QuibAnimation Owned(QuibListNode<QuibAnimation> node)
    {
        QuibAnimation a = node.val;
        return a != null && ReferenceEquals(a.data, node) ? a : null;
    }

    static bool HoldsOneShot(QuibListNode<QuibAnimation> node)
    {
        QuibAnimation a = Owned(node);
        return a != null && a.signedDuration > 0f;
    }

    void Release(QuibListNode<QuibAnimation> node)
    {
        node.val = null;
        runningNodes.Remove(node);
        freeNodes.Add(node);
    }
}
