// The operations of the kinds that leave the transform alone: colours (with the object's
// children), opacities, the overlay fades, sounds, a clip played once, and free values.
using System;
using CorvaEngine;

public partial class Tweener
{
    static void LinearUnlessGiven(TweenArgTable args)
    {
        if (!args.ContainsKey("curve"))
            args["curve"] = CurveKind.Linear;
    }

    static ColorProperty ColourPropertyOf(TweenArgTable args)
    {
        object value = args["colorslot"];
        if (value is ColorProperty)
            return (ColorProperty)value;
        if (value != null)
        {
            foreach (string name in Enum.GetNames(typeof(ColorProperty)))
            {
                if (string.Equals(name, value.ToString(), StringComparison.OrdinalIgnoreCase))
                    return (ColorProperty)Enum.Parse(typeof(ColorProperty), name);
            }
        }
        return TweenDefaults.colorProperty;
    }

    // The children first, each with its own copy of the table marked as a child's (no callbacks).
    static void TintChildren(GameObject target, TweenArgTable args, bool from)
    {
        if (args.ContainsKey("withchildren") && !BoolAt(args, "withchildren"))
            return;
        foreach (Transform child in target.transform)
        {
            TweenArgTable copy = new TweenArgTable(args.Count + 1);
            foreach (System.Collections.DictionaryEntry entry in args)
                copy.Add(entry.Key, entry.Value);
            copy["childcall"] = true;
            if (from)
                TintFrom(child.gameObject, copy);
            else
                TintTo(child.gameObject, copy);
        }
    }

    public static void TintTo(GameObject target, Color tint, float seconds)
    {
        TintTo(target, BuildArgTable("tint", tint, "seconds", seconds));
    }

    public static void TintTo(GameObject target, TweenArgTable args)
    {
        GuardedPrepared(target, ref args, "TintTo", () =>
        {
            TintChildren(target, args, false);
            LinearUnlessGiven(args);
            LaunchAs(target, args, "tint", "goal");
        });
    }

    public static void TintFrom(GameObject target, Color tint, float seconds)
    {
        TintFrom(target, BuildArgTable("tint", tint, "seconds", seconds));
    }

    public static void TintFrom(GameObject target, TweenArgTable args)
    {
        GuardedPrepared(target, ref args, "TintFrom", () =>
        {
            TintChildren(target, args, true);
            LinearUnlessGiven(args);
            ColorProperty property = ColourPropertyOf(args);
            Color current = CurrentColour(target, property);
            Color start = current;
            if (args.ContainsKey("tint"))
            {
                object value = args["tint"];
                if (!(value is Color))
                    throw value == null ? Missing("tint") : WrongType("tint", value, "Color");
                start = (Color)value;
            }
            else
            {
                if (args.ContainsKey("redpart")) start.r = FloatAt(args, "redpart");
                if (args.ContainsKey("greenpart")) start.g = FloatAt(args, "greenpart");
                if (args.ContainsKey("bluepart")) start.b = FloatAt(args, "bluepart");
                if (args.ContainsKey("alphapart")) start.a = FloatAt(args, "alphapart");
            }
            if (args.ContainsKey("extent"))
            {
                start.a = FloatAt(args, "extent");
                args.Remove("extent");
            }
            else if (args.ContainsKey("opacity"))
            {
                start.a = FloatAt(args, "opacity");
                args.Remove("opacity");
            }
            SetColour(target, property, start);
            args["tint"] = current;
            LaunchAs(target, args, "tint", "goal");
        });
    }

    public static void OpacityTo(GameObject target, float opacity, float seconds)
    {
        TintTo(target, BuildArgTable("opacity", opacity, "seconds", seconds));
    }

    public static void OpacityTo(GameObject target, TweenArgTable args) { TintTo(target, args); }

    public static void OpacityFrom(GameObject target, float opacity, float seconds)
    {
        TintFrom(target, BuildArgTable("opacity", opacity, "seconds", seconds));
    }

    public static void OpacityFrom(GameObject target, TweenArgTable args) { TintFrom(target, args); }

    static bool OverlayReady(string operation)
    {
        if (fadeOverlay)
            return true;
        Debug.LogError("Tweener." + operation + ": the fade overlay has to be created first (Tweener.CreateOverlay)");
        return false;
    }

    public static void OverlayFadeTo(float extent, float seconds)
    {
        OverlayFadeTo(BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void OverlayFadeTo(TweenArgTable args)
    {
        if (OverlayReady("OverlayFadeTo"))
            TintTo(fadeOverlay, args);
    }

    public static void OverlayFadeFrom(float extent, float seconds)
    {
        OverlayFadeFrom(BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void OverlayFadeFrom(TweenArgTable args)
    {
        if (OverlayReady("OverlayFadeFrom"))
            TintFrom(fadeOverlay, args);
    }

    public static void SoundTo(GameObject target, float loudness, float tone, float seconds)
    {
        SoundTo(target, BuildArgTable("loudness", loudness, "tone", tone, "seconds", seconds));
    }

    public static void SoundTo(GameObject target, TweenArgTable args)
    {
        args = Prepared(target, args, "SoundTo");
        if (args == null)
            return;
        LinearUnlessGiven(args);
        LaunchAs(target, args, "sound", "goal");
    }

    public static void SoundFrom(GameObject target, float loudness, float tone, float seconds)
    {
        SoundFrom(target, BuildArgTable("loudness", loudness, "tone", tone, "seconds", seconds));
    }

    public static void SoundFrom(GameObject target, TweenArgTable args)
    {
        GuardedPrepared(target, ref args, "SoundFrom", () =>
        {
            AudioSource source = args.ContainsKey("speaker") ? args["speaker"] as AudioSource : (AudioSource)target.GetComponent(typeof(AudioSource));
            if (source == null)
            {
                Debug.LogError("Tweener.SoundFrom on \"" + target.name + "\": an audio source is needed (on the object or under \"speaker\"); nothing is launched");
                return;
            }
            float volume = source.volume, pitch = source.pitch;
            if (args.ContainsKey("loudness"))
                source.volume = FloatAt(args, "loudness");
            if (args.ContainsKey("tone"))
                source.pitch = FloatAt(args, "tone");
            args["loudness"] = volume;
            args["tone"] = pitch;
            LinearUnlessGiven(args);
            LaunchAs(target, args, "sound", "goal");
        });
    }

    public static void Cue(GameObject target, AudioClip soundclip, float wait)
    {
        Cue(target, BuildArgTable("soundclip", soundclip, "wait", wait));
    }

    public static void Cue(GameObject target, TweenArgTable args)
    {
        args = Prepared(target, args, "Cue");
        if (args == null)
            return;
        args["kind"] = "cue";
        Launch(target, args);
    }

    public static void Feed(GameObject target, TweenArgTable args)
    {
        args = Prepared(target, args, "Feed");
        if (args == null)
            return;
        if (!args.ContainsKey("onstep") || !args.ContainsKey("origin") || !args.ContainsKey("goal"))
        {
            Debug.LogError("Tweener.Feed on \"" + target.name + "\": a value tween needs \"onstep\", \"origin\" and \"goal\"; nothing is launched");
            return;
        }
        args["kind"] = "feed";
        object origin = args["origin"];
        string variant = origin is Vector2 ? "pair" : origin is Vector3 ? "triple" : origin is Rect ? "area" :
                         origin is float ? "number" : origin is Color ? "tint" : null;
        if (variant == null)
        {
            Debug.LogError("Tweener.Feed on \"" + target.name + "\": a value of type " + (origin == null ? "null" : origin.GetType().Name) +
                           " under \"origin\" is not supported (float, Vector2, Vector3, Color or Rect); nothing is launched");
            return;
        }
        args["variant"] = variant;
        LinearUnlessGiven(args);
        Launch(target, args);
    }
}
