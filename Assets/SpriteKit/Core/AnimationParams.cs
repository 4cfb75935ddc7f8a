// One animation of a transition: the kind's animation reads the fields it needs from here when the
// transition starts it (StartFromParams).
using CorvaEngine;

public class AnimationParams
{
    protected QuibTransition m_Owner;
    public string clipName = "";
    public QuibAnimation.ANIM_MODE mode = QuibAnimation.ANIM_MODE.TO;
    public float delay;
    public float duration;
    public bool pingPong;
    public bool restartOnRepeat;
    public bool repeatDelay;
    public QuibAnimation.EASING_TYPE easing;
    public Color color = new Color(1f, 1f, 1f, 1f);
    public Color color2 = new Color(1f, 1f, 1f, 1f);
    public Vector3 vector;
    public Vector3 vector2;
    public Vector3 vector3;
    public float amount;
    public float amount2;

    public AnimationParams(QuibTransition owner) { m_Owner = owner; }

    public QuibTransition owner { get { return m_Owner; } set { m_Owner = value; } }

    public void CopyFrom(AnimationParams other)
    {
        clipName = other.clipName;
        mode = other.mode;
        delay = other.delay;
        duration = other.duration;
        pingPong = other.pingPong;
        restartOnRepeat = other.restartOnRepeat;
        repeatDelay = other.repeatDelay;
        easing = other.easing;
        color = other.color;
        color2 = other.color2;
        vector = other.vector;
        vector2 = other.vector2;
        vector3 = other.vector3;
        amount = other.amount;
        amount2 = other.amount2;
    }

    // The panel's labels and tooltips.
    public const string kDelayLabel = "Delay";
    public const string kDurationLabel = "Duration";
    public const string kEasingLabel = "Easing";
    public const string kModeLabel = "Mode";
    public const string kFromLabel = "From";
    public const string kToLabel = "To";
    public const string kByLabel = "By";
    public const string kColorLabel = "Color";
    public const string kAmountLabel = "Amount";
    public const string kMagnitudeLabel = "Magnitude";
    public const string kOscillationsLabel = "Oscillations";
    public const string kClipLabel = "Clip";
    public const string kWeightLabel = "Weight";
    public const string kCopyButton = "Copy current";
    public const string kWriteButton = "Set current";
    public const string kRepeatDelayToggle = "Repeat delay";
    public const string kPingPongToggle = "Ping-pong";
    public const string kRestartToggle = "Restart on repeat";
    static readonly GUIContent kRepeatDelayContent = new GUIContent(kRepeatDelayToggle, "Wait the delay again before every repetition");
    static readonly GUIContent kPingPongContent = new GUIContent(kPingPongToggle, "Run back to the start before every repetition");
    static readonly GUIContent kRestartContent = new GUIContent(kRestartToggle, "Start every repetition from the first value again");
    static readonly GUIContent kCopyContent = new GUIContent(kCopyButton, "Take the subject's current value");
    static readonly GUIContent kWriteContent = new GUIContent(kWriteButton, "Give the subject this value");

    static bool HasMode(QuibAnimation.ANIM_TYPE kind)
    {
        switch (kind)
        {
            case QuibAnimation.ANIM_TYPE.SPRITE_COLOR:
            case QuibAnimation.ANIM_TYPE.MATERIAL_COLOR:
            case QuibAnimation.ANIM_TYPE.TEXT_COLOR:
            case QuibAnimation.ANIM_TYPE.SPRITE_ALPHA:
            case QuibAnimation.ANIM_TYPE.TEXT_ALPHA:
            case QuibAnimation.ANIM_TYPE.LOCAL_POSITION:
            case QuibAnimation.ANIM_TYPE.LOCAL_SCALE:
            case QuibAnimation.ANIM_TYPE.LOCAL_ROTATION:
            case QuibAnimation.ANIM_TYPE.LOCAL_EULER:
            case QuibAnimation.ANIM_TYPE.SCREEN_POSITION:
            case QuibAnimation.ANIM_TYPE.AUDIO_VOLUME:
            case QuibAnimation.ANIM_TYPE.AUDIO_PITCH:
                return true;
            default:
                return false;
        }
    }

    // The record's editing panel for an editing tool, drawn through the tool's field editors. In
    // two columns the caller has begun a horizontal group and the common fields take two rows.
    public virtual void DrawEditor(QuibAnimation.ANIM_TYPE kind, GameObject subject, IAnimationParamsEditor editors, bool singleColumn)
    {
        bool wasChanged = GUI.changed;
        GUI.changed = false;
        bool moded = HasMode(kind);
        delay = editors.FloatField(kDelayLabel, delay);
        if (!singleColumn)
            GUILayout.Space(0f);
        duration = editors.FloatField(kDurationLabel, duration);
        if (duration < 0f)
        {
            repeatDelay = GUILayout.Toggle(repeatDelay, kRepeatDelayContent);
            if (moded)
                pingPong = GUILayout.Toggle(pingPong, kPingPongContent);
        }
        if (!singleColumn)
        {
            GUILayout.EndHorizontal();
            GUILayout.BeginHorizontal();
            GUILayout.Space(0f);
        }
        if (moded)
            easing = (QuibAnimation.EASING_TYPE)editors.EnumField(kEasingLabel, easing);
        if (!singleColumn)
            GUILayout.Space(0f);
        if (moded)
            mode = (QuibAnimation.ANIM_MODE)editors.EnumField(kModeLabel, mode);
        if (duration < 0f && moded)
            restartOnRepeat = GUILayout.Toggle(restartOnRepeat, kRestartContent);
        if (!singleColumn)
            GUILayout.EndHorizontal();
        DrawKindFields(kind, subject, editors, singleColumn);
        if (GUI.changed && m_Owner != null)
            m_Owner.modified = true;
        GUI.changed = wasChanged || GUI.changed;
    }

    void DrawKindFields(QuibAnimation.ANIM_TYPE kind, GameObject subject, IAnimationParamsEditor editors, bool singleColumn)
    {
        switch (kind)
        {
            case QuibAnimation.ANIM_TYPE.SPRITE_COLOR:
            case QuibAnimation.ANIM_TYPE.MATERIAL_COLOR:
            case QuibAnimation.ANIM_TYPE.TEXT_COLOR:
            case QuibAnimation.ANIM_TYPE.SPRITE_ALPHA:
            case QuibAnimation.ANIM_TYPE.TEXT_ALPHA:
                if (mode == QuibAnimation.ANIM_MODE.FROM_TO)
                {
                    color = editors.ColorField(kFromLabel, color);
                    color2 = editors.ColorField(kToLabel, color2);
                }
                else
                    color = editors.ColorField(kColorLabel, color);
                break;
            case QuibAnimation.ANIM_TYPE.LOCAL_ROTATION:
            case QuibAnimation.ANIM_TYPE.LOCAL_EULER:
            case QuibAnimation.ANIM_TYPE.LOCAL_SCALE:
            case QuibAnimation.ANIM_TYPE.LOCAL_POSITION:
                DrawVectorFields(kind, subject, null, editors);
                break;
            case QuibAnimation.ANIM_TYPE.SCREEN_POSITION:
            {
                ScreenAnchor anchor = subject != null ? subject.GetComponent(typeof(ScreenAnchor)) as ScreenAnchor : null;
                if (anchor == null)
                {
                    Debug.LogError("The screen-position animation needs a ScreenAnchor on its subject \"" + (subject != null ? subject.name : "(none)") + "\", which has none.");
                    break;
                }
                DrawVectorFields(kind, subject, anchor, editors);
                break;
            }
            case QuibAnimation.ANIM_TYPE.AUDIO_VOLUME:
            case QuibAnimation.ANIM_TYPE.AUDIO_PITCH:
                if (mode == QuibAnimation.ANIM_MODE.FROM_TO)
                {
                    amount = editors.FloatField(kFromLabel, amount);
                    amount2 = editors.FloatField(kToLabel, amount2);
                }
                else
                    amount = editors.FloatField(kAmountLabel, amount);
                break;
            case QuibAnimation.ANIM_TYPE.POSITION_RECOIL:
            case QuibAnimation.ANIM_TYPE.SCALE_RECOIL:
            case QuibAnimation.ANIM_TYPE.ROTATION_RECOIL:
            case QuibAnimation.ANIM_TYPE.POSITION_JITTER:
                vector = editors.Vector3Field(kMagnitudeLabel, vector);
                break;
            case QuibAnimation.ANIM_TYPE.POSITION_WOBBLE:
            case QuibAnimation.ANIM_TYPE.ROTATION_WOBBLE:
                vector = editors.Vector3Field(kMagnitudeLabel, vector);
                vector2 = editors.Vector3Field(kOscillationsLabel, vector2);
                break;
            case QuibAnimation.ANIM_TYPE.POSITION_SWAY:
            case QuibAnimation.ANIM_TYPE.ROTATION_SWAY:
                vector = editors.Vector3Field(kMagnitudeLabel, vector);
                amount = editors.FloatField(kOscillationsLabel, amount);
                break;
            case QuibAnimation.ANIM_TYPE.CLIP_PLAYBACK:
                clipName = editors.TextField(kClipLabel, clipName);
                if (singleColumn)
                    amount = Mathf.Clamp01(editors.FloatField(kWeightLabel, amount));
                else
                {
                    GUILayout.BeginHorizontal();
                    amount = Mathf.Clamp01(editors.FloatField(kWeightLabel, amount));
                    GUILayout.Space(15f);
                    amount = GUILayout.HorizontalSlider(amount, 0f, 1f, GUILayout.Width(200f));
                    GUILayout.EndHorizontal();
                }
                break;
        }
    }

    void DrawVectorFields(QuibAnimation.ANIM_TYPE kind, GameObject subject, ScreenAnchor anchor, IAnimationParamsEditor editors)
    {
        if (mode == QuibAnimation.ANIM_MODE.FROM_TO)
        {
            vector = VectorRow(kFromLabel, vector, kind, subject, anchor, editors);
            vector2 = VectorRow(kToLabel, vector2, kind, subject, anchor, editors);
        }
        else if (mode == QuibAnimation.ANIM_MODE.BY)
            vector = editors.Vector3Field(kByLabel, vector);
        else
            vector = VectorRow(kToLabel, vector, kind, subject, anchor, editors);
    }

    // A vector field, then the buttons that take the subject's current value into it (an edit,
    // even when the value is the same) and give it to the subject (not an edit of the record).
    Vector3 VectorRow(string label, Vector3 value, QuibAnimation.ANIM_TYPE kind, GameObject subject, ScreenAnchor anchor, IAnimationParamsEditor editors)
    {
        value = editors.Vector3Field(label, value);
        GUILayout.BeginHorizontal();
        if (GUILayout.Button(kCopyContent))
        {
            if (subject != null)
                value = ReadSubject(kind, subject, anchor);
            GUI.changed = true;
        }
        // A pressed button reports a change; giving the value to the subject is no edit of the record.
        bool changedBefore = GUI.changed;
        if (GUILayout.Button(kWriteContent))
        {
            GUI.changed = changedBefore;
            if (subject != null)
                WriteSubject(kind, subject, anchor, value);
        }
        GUILayout.EndHorizontal();
        return value;
    }

    static Vector3 ReadSubject(QuibAnimation.ANIM_TYPE kind, GameObject subject, ScreenAnchor anchor)
    {
        switch (kind)
        {
            case QuibAnimation.ANIM_TYPE.LOCAL_SCALE: return subject.transform.localScale;
            case QuibAnimation.ANIM_TYPE.LOCAL_POSITION: return subject.transform.localPosition;
            case QuibAnimation.ANIM_TYPE.SCREEN_POSITION: return anchor.screenPosition;
            default: return subject.transform.localEulerAngles;
        }
    }

    static void WriteSubject(QuibAnimation.ANIM_TYPE kind, GameObject subject, ScreenAnchor anchor, Vector3 value)
    {
        switch (kind)
        {
            case QuibAnimation.ANIM_TYPE.LOCAL_SCALE: subject.transform.localScale = value; break;
            case QuibAnimation.ANIM_TYPE.LOCAL_POSITION: subject.transform.localPosition = value; break;
            case QuibAnimation.ANIM_TYPE.SCREEN_POSITION:
                anchor.screenPosition = value;
                anchor.PlaceNow();
                break;
            default: subject.transform.localEulerAngles = value; break;
        }
    }

    // Whether every number of the record is finite: records come from serialized scenes and
    // scripts, and a NaN or an infinity must never reach a transform, a colour or a source.
    public bool IsFinite()
    {
        return Finite(delay) && Finite(duration) && Finite(amount) && Finite(amount2)
            && Finite(color.r) && Finite(color.g) && Finite(color.b) && Finite(color.a)
            && Finite(color2.r) && Finite(color2.g) && Finite(color2.b) && Finite(color2.a)
            && Finite(vector) && Finite(vector2);
    }

    // A finite value less itself is exactly zero; NaN and the infinities give NaN. One subtraction,
    // where the two library tests are two calls, and every transition start asks for sixteen.
    static bool Finite(float value) { return value - value == 0f; }
    static bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
}
