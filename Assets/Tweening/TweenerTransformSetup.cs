// The set-ups of the kinds that move, scale, turn, face, shake and kick the transform: each reads
// the transform as the tween begins and fills the working slots for its apply step.
using CorvaEngine;

public partial class Tweener
{
    static Vector3 WorldPosition(Transform t) { return t.position; }
    static Vector3 WorldAngles(Transform t) { return t.eulerAngles; }
    static Vector3 LocalScale(Transform t) { return t.localScale; }

    // `alongroute` true: the object keeps turned towards where it goes.
    void FaceAlongTheWay(Vector3 end)
    {
        if (argTable.ContainsKey("alongroute") && GetBool("alongroute"))
            argTable["facetarget"] = end;
    }

    public void SetupTravelGoal()
    {
        Transform t = transform;
        vectorSlots = new Vector3[3];
        vectorSlots[0] = vectorSlots[1] = useLocal ? t.localPosition : t.position;
        vectorSlots[1] = TargetValue(vectorSlots[0], "place", WorldPosition);
        FaceAlongTheWay(vectorSlots[1]);
        ApplyPace(Vector3.Distance(vectorSlots[0], vectorSlots[1]));
    }

    public void SetupTravelBy()
    {
        Transform t = transform;
        vectorSlots = new Vector3[5];
        vectorSlots[0] = vectorSlots[1] = vectorSlots[3] = t.position;
        vectorSlots[4] = t.eulerAngles;
        vectorSlots[1] = vectorSlots[0] + AmountValue(Vector3.zero);
        FaceAlongTheWay(vectorSlots[1]);
        ApplyPace(Vector3.Distance(vectorSlots[0], vectorSlots[1]));
    }

    public void SetupSizeGoal()
    {
        vectorSlots = new Vector3[3];
        vectorSlots[0] = vectorSlots[1] = transform.localScale;
        vectorSlots[1] = TargetValue(vectorSlots[0], "size", LocalScale);
        ApplyPace(Vector3.Distance(vectorSlots[0], vectorSlots[1]));
    }

    public void SetupSizeTimes()
    {
        vectorSlots = new Vector3[3];
        vectorSlots[0] = vectorSlots[1] = transform.localScale;
        vectorSlots[1] = Vector3.Scale(vectorSlots[0], AmountValue(Vector3.one));
        ApplyPace(Vector3.Distance(vectorSlots[0], vectorSlots[1]));
    }

    public void SetupSizePlus()
    {
        vectorSlots = new Vector3[3];
        vectorSlots[0] = vectorSlots[1] = transform.localScale;
        vectorSlots[1] = vectorSlots[0] + AmountValue(Vector3.zero);
        ApplyPace(Vector3.Distance(vectorSlots[0], vectorSlots[1]));
    }

    // Each end angle moved by a whole turn where that is the shorter way from the start.
    static Vector3 ShortestWay(Vector3 start, Vector3 end)
    {
        return new Vector3(AngleLerp(start.x, end.x, 1f), AngleLerp(start.y, end.y, 1f), AngleLerp(start.z, end.z, 1f));
    }

    public void SetupTurnGoal()
    {
        Transform t = transform;
        vectorSlots = new Vector3[3];
        vectorSlots[0] = vectorSlots[1] = useLocal ? t.localEulerAngles : t.eulerAngles;
        vectorSlots[1] = ShortestWay(vectorSlots[0], TargetValue(vectorSlots[0], "angles", WorldAngles));
        ApplyPace(Vector3.Distance(vectorSlots[0], vectorSlots[1]));
    }

    public void SetupTurnPlus()
    {
        vectorSlots = new Vector3[4];
        vectorSlots[0] = vectorSlots[1] = vectorSlots[3] = transform.eulerAngles;
        vectorSlots[1] = vectorSlots[0] + AmountValue(Vector3.zero);
        ApplyPace(Vector3.Distance(vectorSlots[0], vectorSlots[1]));
    }

    public void SetupTurnTimes()
    {
        vectorSlots = new Vector3[4];
        vectorSlots[0] = vectorSlots[1] = vectorSlots[3] = transform.eulerAngles;
        vectorSlots[1] = vectorSlots[0] + 360f * AmountValue(Vector3.zero);
        ApplyPace(Vector3.Distance(vectorSlots[0], vectorSlots[1]));
    }

    public void SetupFace()
    {
        Transform t = transform;
        vectorSlots = new Vector3[3];
        vectorSlots[0] = t.eulerAngles;
        if (argTable.ContainsKey("facetarget"))
        {
            Vector3 up = argTable.ContainsKey("upward") ? GetVector3("upward") : TweenDefaults.upward;
            LookTowards(t, argTable["facetarget"], up);
        }
        else
        {
            Debug.LogError("Tweener: " + Describe() + " needs a \"facetarget\" to face; the tween is disposed");
            Dispose();
        }
        vectorSlots[1] = t.eulerAngles;
        t.eulerAngles = vectorSlots[0];
        if (argTable.ContainsKey("keepaxis"))
            vectorSlots[1] = KeepOneAxis(TextAt(argTable, "keepaxis"), vectorSlots[1], vectorSlots[0]);
        vectorSlots[1] = ShortestWay(vectorSlots[0], vectorSlots[1]);
        ApplyPace(Vector3.Distance(vectorSlots[0], vectorSlots[1]));
    }

    // Turns the transform to look at a Transform or a world point; any other value turns nothing.
    static void LookTowards(Transform t, object target, Vector3 up)
    {
        if (target == null)
            throw Missing("facetarget");
        if (target.GetType() == typeof(Transform))
            t.LookAt(ExistingTransform((Transform)target, "facetarget"), up);
        else if (target.GetType() == typeof(Vector3))
            t.LookAt((Vector3)target, up);
    }

    // The turn restricted to the named axis: the other two components come from `kept`.
    static Vector3 KeepOneAxis(string axis, Vector3 turned, Vector3 kept)
    {
        if (axis == "xaxis")
            return new Vector3(turned.x, kept.y, kept.z);
        if (axis == "yaxis")
            return new Vector3(kept.x, turned.y, kept.z);
        if (axis == "zaxis")
            return new Vector3(kept.x, kept.y, turned.z);
        return turned;
    }

    public void SetupJitterPlace()
    {
        Transform t = transform;
        vectorSlots = new Vector3[4];
        vectorSlots[0] = t.position;
        vectorSlots[1] = AmountValue(Vector3.zero);
        vectorSlots[3] = t.eulerAngles;
    }

    public void SetupJitterSize()
    {
        vectorSlots = new Vector3[3];
        vectorSlots[0] = transform.localScale;
        vectorSlots[1] = AmountValue(Vector3.zero);
    }

    public void SetupJitterAngles()
    {
        vectorSlots = new Vector3[3];
        vectorSlots[0] = transform.eulerAngles;
        vectorSlots[1] = AmountValue(Vector3.zero);
    }

    public void SetupKickPlace()
    {
        Transform t = transform;
        vectorSlots = new Vector3[5];
        vectorSlots[0] = t.position;
        vectorSlots[1] = AmountValue(Vector3.zero);
        vectorSlots[4] = t.eulerAngles;
    }

    public void SetupKickAngles()
    {
        vectorSlots = new Vector3[4];
        vectorSlots[0] = transform.eulerAngles;
        vectorSlots[1] = AmountValue(Vector3.zero);
    }

    public void SetupKickSize()
    {
        vectorSlots = new Vector3[3];
        vectorSlots[0] = transform.localScale;
        vectorSlots[1] = AmountValue(Vector3.zero);
    }
}
