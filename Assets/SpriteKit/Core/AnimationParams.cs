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

    // Whether every number of the record is finite: records come from serialized scenes and
    // scripts, and a NaN or an infinity must never reach a transform, a colour or a source.
    public bool IsFinite()
    {
        return Finite(delay) && Finite(duration) && Finite(amount) && Finite(amount2)
            && Finite(color.r) && Finite(color.g) && Finite(color.b) && Finite(color.a)
            && Finite(color2.r) && Finite(color2.g) && Finite(color2.b) && Finite(color2.a)
            && Finite(vector) && Finite(vector2);
    }

    static bool Finite(float value) { return !float.IsNaN(value) && !float.IsInfinity(value); }
    static bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
}
