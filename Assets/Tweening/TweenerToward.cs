// Operations that move one property a smoothing step towards a target per call and keep nothing
// between calls: the caller calls them every frame. And four approach functions.
using System.Collections.Generic;
using CorvaEngine;

public partial class Tweener
{
    static float SmoothingTime(TweenArgTable table)
    {
        return table.ContainsKey("seconds") ? FloatAt(table, "seconds") * TweenDefaults.smoothingFactor : TweenDefaults.smoothingSeconds;
    }

    static float Damp(float current, float target, float smoothing)
    {
        float velocity = 0f;
        return Mathf.SmoothDamp(current, target, ref velocity, smoothing);
    }

    static float DampAngle(float current, float target, float smoothing)
    {
        float velocity = 0f;
        return Mathf.SmoothDampAngle(current, target, ref velocity, smoothing);
    }

    static Vector3 TargetVector(TweenArgTable table, string key, Vector3 target, System.Func<Transform, Vector3> property, bool axes)
    {
        if (table.ContainsKey(key))
        {
            object value = table[key];
            if (value != null && value.GetType() == typeof(Transform))
                return property(ExistingTransform((Transform)value, key));
            if (value != null && value.GetType() == typeof(Vector3))
                return (Vector3)value;
            return target;
        }
        if (!axes)
            return target;
        if (table.ContainsKey("xaxis")) target.x = FloatAt(table, "xaxis");
        if (table.ContainsKey("yaxis")) target.y = FloatAt(table, "yaxis");
        if (table.ContainsKey("zaxis")) target.z = FloatAt(table, "zaxis");
        return target;
    }

    public static void OpacityToward(GameObject target, float opacity, float seconds)
    {
        OpacityToward(target, BuildArgTable("opacity", opacity, "seconds", seconds));
    }

    public static void OpacityToward(GameObject target, TweenArgTable args)
    {
        args["alphapart"] = args["opacity"];
        TintToward(target, args);
    }

    public static void TintToward(GameObject target, Color colour, float seconds)
    {
        TintToward(target, BuildArgTable("tint", colour, "seconds", seconds));
    }

    // The toward operations' colour: the main colour of a renderer's material.
    static bool ReadTowardColour(GameObject target, out Color colour)
    {
        GUITexture texture = target.guiTexture;
        if (texture != null) { colour = texture.color; return true; }
        GUIText text = target.guiText;
        if (text != null) { colour = text.material.color; return true; }
        Renderer renderer = target.renderer;
        if (renderer != null) { colour = renderer.material.color; return true; }
        Light light = target.light;
        if (light != null) { colour = light.color; return true; }
        colour = new Color(0f, 0f, 0f, 0f);
        return false;
    }

    static void WriteTowardColour(GameObject target, Color colour)
    {
        GUITexture texture = target.guiTexture;
        if (texture != null) { texture.color = colour; return; }
        GUIText text = target.guiText;
        if (text != null) { text.material.color = colour; return; }
        Renderer renderer = target.renderer;
        if (renderer != null) { renderer.material.color = colour; return; }
        Light light = target.light;
        if (light != null)
            light.color = colour;
    }

    public static void TintToward(GameObject target, TweenArgTable args)
    {
        TweenArgTable table = NormalizeArgs(args);
        float smoothing = SmoothingTime(table);
        if (!table.ContainsKey("withchildren") || BoolAt(table, "withchildren"))
        {
            foreach (Transform child in target.transform)
                TintToward(child.gameObject, table);
        }
        // 0 current, 1 target, 2 velocity, 3 smoothed.
        List<Color> work = new List<Color>(4) { Color.clear, Color.clear, Color.clear, Color.clear };
        Color current;
        bool found = ReadTowardColour(target, out current);
        work[0] = work[1] = current;
        Color goal = work[1];
        if (table.ContainsKey("tint"))
        {
            object value = table["tint"];
            if (!(value is Color))
                throw value == null ? Missing("tint") : WrongType("tint", value, "Color");
            goal = (Color)value;
        }
        else
        {
            if (table.ContainsKey("redpart")) goal.r = FloatAt(table, "redpart");
            if (table.ContainsKey("greenpart")) goal.g = FloatAt(table, "greenpart");
            if (table.ContainsKey("bluepart")) goal.b = FloatAt(table, "bluepart");
            if (table.ContainsKey("alphapart")) goal.a = FloatAt(table, "alphapart");
        }
        work[1] = goal;
        work[3] = new Color(Damp(current.r, goal.r, smoothing), Damp(current.g, goal.g, smoothing), Damp(current.b, goal.b, smoothing),
                            Damp(current.a, goal.a, smoothing));
        if (found)
            WriteTowardColour(target, work[3]);
    }

    public static void SoundToward(GameObject target, float loudness, float tone, float seconds)
    {
        SoundToward(target, BuildArgTable("loudness", loudness, "tone", tone, "seconds", seconds));
    }

    public static void SoundToward(GameObject target, TweenArgTable args)
    {
        TweenArgTable table = NormalizeArgs(args);
        float smoothing = SmoothingTime(table);
        AudioSource source = table.ContainsKey("speaker") ? table["speaker"] as AudioSource : target.audio;
        if (source == null)
        {
            Debug.LogError("Tweener.SoundToward: \"" + target.name + "\" has no audio source (on the object or under \"speaker\"); nothing changes");
            return;
        }
        List<Vector2> work = new List<Vector2>(4) { Vector2.zero, Vector2.zero, Vector2.zero, Vector2.zero };
        work[0] = work[1] = new Vector2(source.volume, source.pitch);
        Vector2 goal = work[1];
        if (table.ContainsKey("loudness")) goal.x = FloatAt(table, "loudness");
        if (table.ContainsKey("tone")) goal.y = FloatAt(table, "tone");
        work[1] = goal;
        work[3] = new Vector2(Damp(work[0].x, goal.x, smoothing), Damp(work[0].y, goal.y, smoothing));
        source.volume = work[3].x;
        source.pitch = work[3].y;
    }

    public static void TurnToward(GameObject target, Vector3 angles, float seconds)
    {
        TurnToward(target, BuildArgTable("angles", angles, "seconds", seconds));
    }

    public static void TurnToward(GameObject target, TweenArgTable args)
    {
        TweenArgTable table = NormalizeArgs(args);
        float smoothing = SmoothingTime(table);
        Transform t = target.transform;
        Vector3 before = t.eulerAngles;
        bool local = UsesLocal(table);
        List<Vector3> work = new List<Vector3>(4) { Vector3.zero, Vector3.zero, Vector3.zero, Vector3.zero };
        work[0] = local ? t.localEulerAngles : t.eulerAngles;
        work[1] = table.ContainsKey("angles") ? TargetVector(table, "angles", Vector3.zero, WorldAngles, false) : Vector3.zero;
        work[3] = new Vector3(DampAngle(work[0].x, work[1].x, smoothing), DampAngle(work[0].y, work[1].y, smoothing),
                              DampAngle(work[0].z, work[1].z, smoothing));
        if (local)
            t.localEulerAngles = work[3];
        else
            t.eulerAngles = work[3];
        Rigidbody body = target.rigidbody;
        if (body != null)
        {
            Vector3 after = t.eulerAngles;
            t.eulerAngles = before;
            body.MoveRotation(Quaternion.Euler(after));
        }
    }

    public static void SizeToward(GameObject target, Vector3 size, float seconds)
    {
        SizeToward(target, BuildArgTable("size", size, "seconds", seconds));
    }

    public static void SizeToward(GameObject target, TweenArgTable args)
    {
        TweenArgTable table = NormalizeArgs(args);
        float smoothing = SmoothingTime(table);
        Transform t = target.transform;
        List<Vector3> work = new List<Vector3>(4) { Vector3.zero, Vector3.zero, Vector3.zero, Vector3.zero };
        work[0] = work[1] = t.localScale;
        work[1] = TargetVector(table, "size", work[1], LocalScale, true);
        work[3] = new Vector3(Damp(work[0].x, work[1].x, smoothing), Damp(work[0].y, work[1].y, smoothing), Damp(work[0].z, work[1].z, smoothing));
        t.localScale = work[3];
    }

    public static void TravelToward(GameObject target, Vector3 place, float seconds)
    {
        TravelToward(target, BuildArgTable("place", place, "seconds", seconds));
    }

    public static void TravelToward(GameObject target, TweenArgTable args)
    {
        TweenArgTable table = NormalizeArgs(args);
        float smoothing = SmoothingTime(table);
        Transform t = target.transform;
        Vector3 before = t.position;
        bool local = UsesLocal(table);
        List<Vector3> work = new List<Vector3>(4) { Vector3.zero, Vector3.zero, Vector3.zero, Vector3.zero };
        work[0] = work[1] = local ? t.localPosition : t.position;
        work[1] = TargetVector(table, "place", work[1], WorldPosition, true);
        work[3] = new Vector3(Damp(work[0].x, work[1].x, smoothing), Damp(work[0].y, work[1].y, smoothing), Damp(work[0].z, work[1].z, smoothing));
        if (table.ContainsKey("alongroute") && BoolAt(table, "alongroute"))
            table["facetarget"] = work[3];
        if (table.ContainsKey("facetarget"))
            FaceToward(target, table);
        if (local)
            t.localPosition = work[3];
        else
            t.position = work[3];
        Rigidbody body = target.rigidbody;
        if (body != null)
        {
            Vector3 after = t.position;
            t.position = before;
            body.MovePosition(after);
        }
    }

    public static float ApproachFloat(float current, float target, float speed)
    {
        return current + (target - current) * speed * Time.deltaTime;
    }

    public static Vector2 ApproachVector2(Vector2 current, Vector2 target, float speed)
    {
        return (target - current) * speed * Time.deltaTime + current;
    }

    public static Vector3 ApproachVector3(Vector3 current, Vector3 target, float speed)
    {
        return (target - current) * speed * Time.deltaTime + current;
    }

    public static Rect ApproachRect(Rect current, Rect target, float speed)
    {
        float x = ApproachFloat(current.x, target.x, speed);
        float y = ApproachFloat(current.y, target.y, speed);
        float width = ApproachFloat(current.width, target.width, speed);
        float height = ApproachFloat(current.height, target.height, speed);
        return new Rect(x, y, width, height);
    }
}
