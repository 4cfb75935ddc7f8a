// The tween component: one per running tween, on the tweened object, described by its argument
// table. It reads the table as it wakes, waits its delay, runs passes frame by frame, loops or
// ends, sends its callback messages by name and disposes of itself. The class is split by topic:
// this file holds the fields, the launch, the start-up and the pass state machine; the others
// hold the argument tables, the curves, the kind dispatch, the set-ups, the apply steps, the
// facing step, the operations and the control operations.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using CorvaEngine;

public partial class Tweener : MonoBehaviour
{
    public string handle;
    public string kindWord;
    public string variantWord;
    public TweenArgTable argTable;
    public CurveFunction easeFunction;
    public ApplyFunction applyStep;
    public AudioSource soundSource;
    public Vector3[] vectorSlots;
    public Vector2[] pairSlots;
    public Color[,] colorSlots;
    public float[] numberSlots;
    public Rect[] areaSlots;
    public RouteCurve routeCurve;
    public CurveKind curveKind;
    public float duration;
    public float waitSeconds;
    public LoopMode loopMode;
    public bool inPass;
    public bool suspended;
    public float elapsed;
    public float progress;
    public float waitStartedAt;
    public bool useLocal;
    public bool restarted;
    public bool backwards;
    public bool waitResumed;
    public bool usePhysics;
    public Space moveSpace;
    public Vector3 preStepValue;
    public Vector3 postStepValue;
    public ColorProperty colorProperty;
    public float lastClock;
    public bool unscaledClock;

    // Set from the launch until a pass begins, and again between the passes of a loop: the begin
    // routine runs once per pass whichever of the waits, the start routine or a resume reaches it.
    public bool awaitingPass = true;
    // Set by the disposal: the component is gone at the end of the frame and does nothing more.
    public bool disposed;
    // The delay still to wait before the first pass, apart from the configured `waitSeconds`
    // that every later pass waits: a suspension shortens only this one.
    public float delayLeft;
    // The delay wait is under way (a suspension stops it and keeps what is left).
    public bool delayRunning;

    // The object's Transform, looked up once: the steps use it every frame.
    Transform m_Transform;

    // Every running tween's table, newest first.
    public static List<TweenArgTable> tweenTables = new List<TweenArgTable>();
    public static GameObject fadeOverlay;

    // Letters and digits without the lower-case l, which reads as a 1.
    static readonly string s_HandleAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz0123456789";
    const int kHandleLength = 15;

    public static void Launch(GameObject target, TweenArgTable args)
    {
        if (target == null)
        {
            Debug.LogError("Tweener: a tween needs an existing object to run on; nothing was launched");
            return;
        }
        if (args.ContainsKey("subject") && !(args["subject"] as GameObject))
        {
            Debug.LogError("Tweener: the value under \"subject\" is no existing game object; nothing was launched on \"" +
                           target.name + "\"");
            return;
        }
        if (!args.ContainsKey("handle"))
            args["handle"] = GenerateHandle();
        if (!args.ContainsKey("subject"))
            args["subject"] = target;
        tweenTables.Insert(0, args);
        // By type: the engine finds a script by its name only once the script's asset exists,
        // which a bundle whose scenes never name the component does not have.
        target.AddComponent(typeof(Tweener));
    }

    public static string GenerateHandle()
    {
        StringBuilder text = new StringBuilder(kHandleLength);
        for (int i = 0; i < kHandleLength; ++i)
            text.Append(s_HandleAlphabet[CorvaEngine.Random.Range(0, s_HandleAlphabet.Length)]);
        return text.ToString();
    }

    // What a log line says about this tween: its words and its object.
    string Describe()
    {
        return "the " + (kindWord ?? "(no kind)") + "/" + (variantWord ?? "(no variant)") + " tween of \"" +
               (this != null && gameObject != null ? gameObject.name : "(destroyed object)") + "\"";
    }

    void Awake()
    {
        m_Transform = transform;
        try
        {
            ReadArgs();
        }
        catch (Exception error)
        {
            Debug.LogError("Tweener: " + Describe() + " could not start: " + error.Message);
            Dispose();
            return;
        }
        lastClock = Time.realtimeSinceStartup;
    }

    public void ReadArgs()
    {
        for (int i = 0; i < tweenTables.Count; ++i)
        {
            GameObject subject = tweenTables[i]["subject"] as GameObject;
            if (subject != null && subject == gameObject)
            {
                argTable = tweenTables[i];
                break;
            }
        }
        if (argTable == null)
            throw new InvalidOperationException("no launched table has its object under \"subject\"; tweens start through Tweener.Launch");
        handle = argTable["handle"] as string;
        kindWord = argTable["kind"] as string;
        variantWord = argTable["variant"] as string;
        duration = ReadTime("seconds", TweenDefaults.duration);
        if (gameObject.rigidbody != null)
            usePhysics = true;
        waitSeconds = ReadTime("wait", TweenDefaults.waitSeconds);
        delayLeft = waitSeconds;
        colorProperty = ReadMember("colorslot", TweenDefaults.colorProperty);
        loopMode = ReadMember("repeat", LoopMode.None);
        curveKind = ReadMember("curve", TweenDefaults.curve);
        moveSpace = ReadMember("refspace", TweenDefaults.moveSpace);
        useLocal = argTable.ContainsKey("localcoords") ? GetBool("localcoords") : TweenDefaults.useLocal;
        unscaledClock = argTable.ContainsKey("unscaled") ? GetBool("unscaled") : TweenDefaults.unscaledClock;
        if (argTable.ContainsKey("finalfacepoint"))
        {
            argTable["finalfacebegin"] = Mathf.Clamp01(ReadTime("finalfacebegin", TweenDefaults.finalFaceBegin));
            argTable["finalfaceend"] = Mathf.Clamp01(ReadTime("finalfaceend", TweenDefaults.finalFaceEnd));
        }
        BindCurve();
    }

    // A time or fraction key: a float, else the default with a warning naming the key. NaN
    // counts as 0 (a pass of no length, no delay); infinity stays (a pass or a wait for ever).
    float ReadTime(string key, float fallback)
    {
        if (!argTable.ContainsKey(key))
            return fallback;
        object value = argTable[key];
        if (!(value is float))
        {
            Debug.LogWarning("Tweener: the value under \"" + key + "\" of " + Describe() + " is not a number; " +
                             fallback.ToString(System.Globalization.CultureInfo.InvariantCulture) + " is used");
            return fallback;
        }
        float number = (float)value;
        return float.IsNaN(number) ? 0f : number;
    }

    // An enumeration key: the member itself, or its name in any case; text naming no member
    // gives the fallback with a warning naming the key.
    T ReadMember<T>(string key, T fallback)
    {
        if (!argTable.ContainsKey(key))
            return fallback;
        object value = argTable[key];
        if (value != null && value.GetType() == typeof(T))
            return (T)value;
        string text = value == null ? "" : Convert.ToString(value, System.Globalization.CultureInfo.InvariantCulture);
        foreach (string name in Enum.GetNames(typeof(T)))
        {
            if (string.Equals(name, text, StringComparison.OrdinalIgnoreCase))
                return (T)Enum.Parse(typeof(T), name);
        }
        Debug.LogWarning("Tweener: \"" + text + "\" under \"" + key + "\" names no " + typeof(T).Name + " member; " +
                         fallback + " is used");
        return fallback;
    }

    IEnumerator Start()
    {
        return new TweenStartRoutine(this);
    }

    // Started by name, so that a suspension can stop it by the same name.
    IEnumerator DelayWait()
    {
        return new TweenDelayRoutine(this);
    }

    IEnumerator RestartWait()
    {
        return new TweenLoopRestartRoutine(this);
    }

    public void RestartDelay()
    {
        StartCoroutine("DelayWait");
    }

    public void BeginPass()
    {
        if (disposed || argTable == null || !awaitingPass)
            return;
        awaitingPass = false;
        FireCallback("onbegin");
        if (!restarted)
        {
            ResolveConflicts();
            if (disposed)
                return;
            bool ready;
            try
            {
                ready = PrepareKind();
            }
            catch (Exception error)
            {
                // A wrong or missing value: this tween alone ends, the frame and the others go on.
                Debug.LogError("Tweener: " + Describe() + " could not be set up: " + error.Message);
                Dispose();
                return;
            }
            if (!ready)
                return;
        }
        if (kindWord == "cue" && soundSource != null)
            soundSource.PlayOneShot(soundSource.clip);
        inPass = true;
        if (argTable.ContainsKey("prefaceseconds"))
        {
            try
            {
                PrefaceTurn();
            }
            catch (Exception error)
            {
                Debug.LogError("Tweener: " + Describe() + " cannot turn to its route first: " + error.Message);
                Dispose();
            }
        }
    }

    void Update()
    {
        if (inPass && !usePhysics && !disposed)
            Frame();
    }

    void FixedUpdate()
    {
        if (inPass && usePhysics && !disposed)
            Frame();
    }

    void Frame()
    {
        bool over = backwards ? !(progress > 0f) : !(progress < 1f);
        if (over)
            FinishPass();
        else
            StepPass();
    }

    public void StepPass()
    {
        if (applyStep != null)
            applyStep();
        FireCallback("onstep");
        AdvanceClock();
    }

    public void AdvanceClock()
    {
        // Only the real-time clock reads the previous reading; game time needs no clock call.
        float now = unscaledClock ? Time.realtimeSinceStartup : lastClock;
        if (unscaledClock)
            elapsed += now - lastClock;
        else
            elapsed += Time.deltaTime;
        // A pass of no length (or NaN) is over at its first clock step, at its end state, even
        // while game time stands still.
        if (!(duration > 0f))
            progress = backwards ? 0f : 1f;
        else
            progress = backwards ? 1f - elapsed / duration : elapsed / duration;
        lastClock = now;
    }

    public void FinishPass()
    {
        inPass = false;
        progress = progress > 0.5f ? 1f : 0f;
        if (applyStep != null)
            applyStep();
        if (kindWord == "feed")
            FireCallback("onstep");
        if (loopMode == LoopMode.None)
            Dispose();
        else if (!disposed)
            LoopPass();
        FireCallback("ondone");
    }

    public void LoopPass()
    {
        if (loopMode == LoopMode.Restart)
        {
            progress = 0f;
            elapsed = 0f;
            if (applyStep != null)
                applyStep();
            awaitingPass = true;
            StartCoroutine("RestartWait");
        }
        else if (loopMode == LoopMode.Alternate)
        {
            backwards = !backwards;
            elapsed = 0f;
            awaitingPass = true;
            StartCoroutine("RestartWait");
        }
    }

    void LateUpdate()
    {
        if (disposed || !inPass || argTable == null || !argTable.ContainsKey("facetarget"))
            return;
        if (kindWord != "travel" && kindWord != "jitter" && kindWord != "kick")
            return;
        try
        {
            FaceToward(gameObject, argTable);
        }
        catch (Exception error)
        {
            Debug.LogError("Tweener: " + Describe() + " cannot face its target: " + error.Message);
            Dispose();
        }
    }

    // Resume: the suspension has disabled the component; enabling it again lands here.
    void OnEnable()
    {
        if (!suspended)
            return;
        suspended = false;
        if (!awaitingPass || disposed)
            return;
        if (delayLeft > 0f)
        {
            waitResumed = true;
            RestartDelay();
        }
        else
        {
            // The delay ran out in the frame of the suspension: nothing else would begin the pass.
            BeginPass();
        }
    }

    // Reached by message name (the pre-face turn's done message): resumes every tween of the
    // object, the disabled ones included.
    public void ResumeOwnObject()
    {
        Unsuspend(gameObject);
    }

    // An object destroyed under a running tween takes the tween's table out of the registry with
    // it, so counts and registry-wide operations never see a tween that is gone.
    void OnDestroy()
    {
        for (int i = 0; argTable != null && i < tweenTables.Count; ++i)
        {
            if (ReferenceEquals(tweenTables[i], argTable))
            {
                tweenTables.RemoveAt(i);
                break;
            }
        }
    }

    public void FireCallback(string key)
    {
        if (argTable == null || !argTable.ContainsKey(key) || argTable.ContainsKey("childcall"))
            return;
        string receiverKey = key + "subject";
        GameObject receiver = gameObject;
        if (argTable.ContainsKey(receiverKey))
        {
            receiver = argTable[receiverKey] as GameObject;
            if (receiver == null)
            {
                Debug.LogError("Tweener: the receiver under \"" + receiverKey + "\" of " + Describe() +
                               " is not an existing game object; the message is not sent");
                return;
            }
        }
        string message = argTable[key] as string;
        if (message == null)
        {
            Debug.LogError("Tweener: the callback under \"" + key + "\" of " + Describe() +
                           " must be a message name; the tween is disposed");
            Dispose();
            return;
        }
        string payloadKey = key + "payload";
        object payload = argTable.ContainsKey(payloadKey) ? argTable[payloadKey] : null;
        receiver.SendMessage(message, payload, SendMessageOptions.DontRequireReceiver);
    }

    public void ResolveConflicts()
    {
        Component[] tweens = gameObject.GetComponents(typeof(Tweener));
        foreach (Component component in tweens)
        {
            Tweener other = (Tweener)component;
            if (other.kindWord == "feed")
                return;
            if (other.disposed || !other.inPass || other.kindWord != kindWord)
                continue;
            if (other.variantWord != variantWord)
                return;
            if (other.argTable.Count != argTable.Count)
            {
                other.Dispose();
                return;
            }
            foreach (DictionaryEntry entry in argTable)
            {
                if (!other.argTable.ContainsKey(entry.Key))
                {
                    other.Dispose();
                    return;
                }
                if (!object.Equals(other.argTable[entry.Key], entry.Value) && !"handle".Equals(entry.Key))
                {
                    other.Dispose();
                    return;
                }
            }
            Dispose();
        }
    }

    public void Dispose()
    {
        disposed = true;
        inPass = false;
        // The tween's own table leaves the registry. Looked up by identity rather than by handle:
        // the same table whenever handles are unique, found without a table lookup per entry,
        // and a caller that gave two tweens one handle cannot have this one take the other's.
        for (int i = 0; argTable != null && i < tweenTables.Count; ++i)
        {
            if (ReferenceEquals(tweenTables[i], argTable))
            {
                tweenTables.RemoveAt(i);
                break;
            }
        }
        if (argTable != null && argTable.ContainsKey("scratchobject"))
        {
            GameObject scratch = argTable["scratchobject"] as GameObject;
            if (scratch != null)
                Destroy(scratch);
        }
        Destroy(this);
    }
}
