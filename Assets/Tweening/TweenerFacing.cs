// The facing step: one smoothing step of an object's turn towards a point or a Transform. It
// keeps nothing between calls; moving tweens call it once per frame from their late update.
using System.Collections.Generic;
using CorvaEngine;

public partial class Tweener
{
    public static void FaceToward(GameObject target, Vector3 facetarget, float seconds)
    {
        FaceToward(target, BuildArgTable("facetarget", facetarget, "seconds", seconds));
    }

    public static void FaceToward(GameObject target, TweenArgTable args)
    {
        TweenArgTable table = NormalizeArgs(args);
        float smoothing;
        if (table.ContainsKey("facelag"))
            smoothing = FloatAt(table, "facelag") * TweenDefaults.smoothingFactor;
        else if (table.ContainsKey("seconds"))
            smoothing = FloatAt(table, "seconds") * 0.15f * TweenDefaults.smoothingFactor;
        else
            smoothing = TweenDefaults.smoothingSeconds;
        // 0 start, 1 goal, 2 smoothing velocity, 3 smoothed, 4 restricted to one axis.
        List<Vector3> work = new List<Vector3>(5) { Vector3.zero, Vector3.zero, Vector3.zero, Vector3.zero, Vector3.zero };
        Transform t = target.transform;
        work[0] = t.eulerAngles;
        if (!table.ContainsKey("facetarget"))
        {
            Debug.LogError("Tweener: facing \"" + target.name + "\" needs a \"facetarget\"; nothing turns");
            return;
        }
        Vector3 up = table["upward"] == null ? TweenDefaults.upward : Vector3At(table, "upward");
        LookTowards(t, table["facetarget"], up);
        work[1] = t.eulerAngles;
        t.eulerAngles = work[0];
        Vector3 velocity = work[2];
        Vector3 smoothed = Vector3.zero;
        smoothed.x = Mathf.SmoothDampAngle(work[0].x, work[1].x, ref velocity.x, smoothing);
        smoothed.y = Mathf.SmoothDampAngle(work[0].y, work[1].y, ref velocity.y, smoothing);
        smoothed.z = Mathf.SmoothDampAngle(work[0].z, work[1].z, ref velocity.z, smoothing);
        work[2] = velocity;
        work[3] = smoothed;
        t.eulerAngles = work[3];
        if (table.ContainsKey("keepaxis"))
        {
            string axis = TextAt(table, "keepaxis");
            if (axis == "xaxis" || axis == "yaxis" || axis == "zaxis")
            {
                work[4] = KeepOneAxis(axis, t.eulerAngles, work[0]);
                t.eulerAngles = work[4];
            }
        }
    }
}
