// The kind dispatch: from the kind and variant words to the set-up that fills the working slots
// and the apply step that renders each frame, and the rules the set-ups share.
using CorvaEngine;

public partial class Tweener
{
    public bool PrepareKind()
    {
        if (kindWord == null)
            return true;
        switch (kindWord)
        {
            case "travel":
                if (variantWord == "goal")
                {
                    if (argTable.ContainsKey("route"))
                    {
                        SetupTravelRoute();
                        applyStep = ApplyTravelRoute;
                    }
                    else
                    {
                        SetupTravelGoal();
                        applyStep = ApplyTravelGoal;
                    }
                }
                else if (variantWord == "plus" || variantWord == "times")
                {
                    SetupTravelBy();
                    applyStep = ApplyTravelBy;
                }
                return true;
            case "size":
                if (variantWord == "goal")
                    SetupSizeGoal();
                else if (variantWord == "times")
                    SetupSizeTimes();
                else if (variantWord == "plus")
                    SetupSizePlus();
                else
                    return true;
                applyStep = ApplySize;
                return true;
            case "turn":
                if (variantWord == "goal")
                {
                    SetupTurnGoal();
                    applyStep = ApplyTurnGoal;
                }
                else if (variantWord == "plus")
                {
                    SetupTurnPlus();
                    applyStep = ApplyTurnBy;
                }
                else if (variantWord == "times")
                {
                    SetupTurnTimes();
                    applyStep = ApplyTurnBy;
                }
                return true;
            case "face":
                if (variantWord == "goal")
                {
                    SetupFace();
                    applyStep = ApplyFace;
                }
                return true;
            case "jitter":
                if (variantWord == "place")
                {
                    SetupJitterPlace();
                    applyStep = ApplyJitterPlace;
                }
                else if (variantWord == "size")
                {
                    SetupJitterSize();
                    applyStep = ApplyJitterSize;
                }
                else if (variantWord == "angles")
                {
                    SetupJitterAngles();
                    applyStep = ApplyJitterAngles;
                }
                return true;
            case "kick":
                if (variantWord == "place")
                {
                    SetupKickPlace();
                    applyStep = ApplyKickPlace;
                }
                else if (variantWord == "angles")
                {
                    SetupKickAngles();
                    applyStep = ApplyKickAngles;
                }
                else if (variantWord == "size")
                {
                    SetupKickSize();
                    applyStep = ApplyKickSize;
                }
                return true;
            default:
                return PrepareOtherKind();
        }
    }

    // The kinds that leave the transform alone; a kind nobody lists runs its passes with nothing
    // applied.
    bool PrepareOtherKind()
    {
        switch (kindWord)
        {
            case "feed":
                if (variantWord == "number") { SetupFeedNumber(); applyStep = ApplyFeedNumber; }
                else if (variantWord == "pair") { SetupFeedPair(); applyStep = ApplyFeedPair; }
                else if (variantWord == "triple") { SetupFeedTriple(); applyStep = ApplyFeedTriple; }
                else if (variantWord == "tint") { SetupFeedTint(); applyStep = ApplyFeedTint; }
                else if (variantWord == "area") { SetupFeedArea(); applyStep = ApplyFeedArea; }
                return true;
            case "tint":
                if (variantWord == "goal") { SetupTint(); applyStep = ApplyTint; }
                return true;
            case "sound":
                if (variantWord != "goal")
                    return true;
                if (!SetupSound())
                    return false;
                applyStep = ApplySound;
                return true;
            case "cue":
                SetupCue();
                applyStep = ApplyCue;
                return true;
            default:
                return true;
        }
    }

    // Rule T: the end value from the kind's key (a Transform gives its property, a Vector3
    // itself, anything else leaves the start), or else from the axis keys.
    Vector3 TargetValue(Vector3 start, string key, System.Func<Transform, Vector3> property)
    {
        Vector3 end = start;
        if (argTable.ContainsKey(key))
        {
            object value = argTable[key];
            if (value == null)
                throw Missing(key);
            if (value.GetType() == typeof(Transform))
                end = property(ExistingTransform((Transform)value, key));
            else if (value.GetType() == typeof(Vector3))
                end = (Vector3)value;
            return end;
        }
        if (argTable.ContainsKey("xaxis"))
            end.x = GetFloat("xaxis");
        if (argTable.ContainsKey("yaxis"))
            end.y = GetFloat("yaxis");
        if (argTable.ContainsKey("zaxis"))
            end.z = GetFloat("zaxis");
        return end;
    }

    // Rule A: the amount from `extent`, or each axis key given; the others keep the neutral value.
    Vector3 AmountValue(Vector3 neutral)
    {
        if (argTable.ContainsKey("extent"))
            return GetVector3("extent");
        Vector3 amount = neutral;
        if (argTable.ContainsKey("xaxis"))
            amount.x = GetFloat("xaxis");
        if (argTable.ContainsKey("yaxis"))
            amount.y = GetFloat("yaxis");
        if (argTable.ContainsKey("zaxis"))
            amount.z = GetFloat("zaxis");
        return amount;
    }

    // Rule P: with `pace`, the pass lasts distance / pace. A pace that is not above 0 or not
    // finite would give an endless or meaningless pass: it is ignored with a warning.
    void ApplyPace(float distance)
    {
        if (!argTable.ContainsKey("pace"))
            return;
        float pace = GetFloat("pace");
        if (!(pace > 0f) || float.IsInfinity(pace))
        {
            Debug.LogWarning("Tweener: the pace " + pace.ToString(System.Globalization.CultureInfo.InvariantCulture) +
                             " of the " + kindWord + " tween of \"" + gameObject.name +
                             "\" is not a positive number; the pass keeps its seconds");
            return;
        }
        duration = Mathf.Abs(distance) / pace;
    }
}
