// What the fill bar and the knob slider share: the empty part (a child state sprite drawn like
// the bar, batched with it when the bar is batched), the layers that follow either side, the
// complementary clips of a fill, and values written by scripts.
using System;
using CorvaEngine;

internal static class FillParts
{
    // Each layer's animation for the name (letter case ignored), played at once; an empty entry
    // is logged, naming the control, and keeps -1.
    internal static int[] FindLayerAnims(SpriteRoot[] layers, string animName, string control)
    {
        int[] found = new int[layers == null ? 0 : layers.Length];
        for (int i = 0; i < found.Length; ++i)
        {
            found[i] = -1;
            if (layers[i] == null)
            {
                Debug.LogError(UIControlNames.EmptyLayer(control, i));
                continue;
            }
            found[i] = layers[i].GetAnimIndex(animName);
            if (found[i] != -1)
                layers[i].PlayAnimByIndex(found[i]);
        }
        return found;
    }

    // A child sprite that draws what the bar does not fill: the bar's settings, size, material or
    // batcher, colour, anchor, camera and hidden state, playing the empty animation.
    internal static PlainStateSprite MakeEmptyPart(SpriteControlBase bar, StateSpriteAnim emptyAnim)
    {
        GameObject holder = new GameObject(bar.gameObject.name + UIControlNames.kEmptyPartSuffix);
        holder.layer = bar.gameObject.layer;
        holder.transform.parent = bar.transform;
        holder.transform.localPosition = Vector3.zero;
        holder.transform.localScale = Vector3.one;
        holder.transform.localRotation = Quaternion.identity;
        // Made inactive, so that a batched part wakes up in the bar's batcher without a mesh of its own.
        holder.SetActive(false);
        PlainStateSprite part = holder.AddComponent(typeof(PlainStateSprite)) as PlainStateSprite;
        TakeSettings(bar, part);
        bool batched = bar.managed && bar.manager != null;
        if (bar.managed && bar.manager == null)
            Debug.LogError(UIControlNames.NoBatcher(bar.gameObject.name));
        if (batched)
        {
            part.managed = true;
            part.manager = bar.manager;
        }
        holder.SetActive(true);
        Material material = null;
        if (batched)
            part.SetDrawLayer(bar.drawLayer);
        else
        {
            Renderer own = bar.GetComponent(typeof(Renderer)) as Renderer;
            Renderer theirs = part.GetComponent(typeof(Renderer)) as Renderer;
            material = own != null ? own.sharedMaterial : null;
            if (theirs != null)
                theirs.sharedMaterial = material;
        }
        part.SetColor(bar.color);
        part.SetAnchor((int)bar.anchor);
        part.Setup(bar.width, bar.height, material);
        if (emptyAnim != null && emptyAnim.frames != null && emptyAnim.frames.Length > 0)
        {
            FrameAnimation anim = new FrameAnimation();
            anim.name = emptyAnim.name;
            anim.listIndex = 0;
            anim.SetAnim(emptyAnim.frames);
            part.stateAnimations = new FrameAnimation[] { anim };
            part.PlayAnimAt(0, 0);
        }
        part.renderCamera = bar.renderCamera;
        part.Hide(bar.IsHidden());
        if (bar.container != null)
            bar.container.AddChild(holder);
        return part;
    }

    internal static void TakeSettings(SpriteRoot from, SpriteRoot to)
    {
        to.plane = from.plane;
        to.autoResize = from.autoResize;
        to.pixelPerfect = from.pixelPerfect;
        to.persistent = from.persistent;
        to.ignoreClipping = from.ignoreClipping;
        to.bleedPixels = from.bleedPixels;
    }

    // The bar keeps `fraction` of its width from the left, the empty part the rest from the
    // right; the filled layers follow the bar, the empty ones the empty part.
    internal static void Fill(SpriteControlBase bar, PlainStateSprite emptyPart, SpriteRoot[] filled, SpriteRoot[] empty, float fraction)
    {
        bar.TruncateRight(fraction);
        if (emptyPart != null)
            emptyPart.TruncateLeft(1f - fraction);
        if (filled != null)
            foreach (SpriteRoot layer in filled)
                if (layer != null)
                    layer.TruncateRight(fraction);
        if (empty != null)
            foreach (SpriteRoot layer in empty)
                if (layer != null)
                    layer.TruncateLeft(1f - fraction);
    }

    // A value from a script: NaN is refused (logged the first time, naming the control);
    // anything else, the infinities too, is clamped to 0..1.
    internal static bool Clamped(float v, Component control, ref bool nanLogged, out float clamped)
    {
        clamped = 0f;
        if (float.IsNaN(v))
        {
            if (!nanLogged)
                Debug.LogError(UIControlNames.NaNValue(control.name));
            nanLogged = true;
            return false;
        }
        clamped = v < 0f ? 0f : v > 1f ? 1f : v;
        return true;
    }

    // The old container lets the part go, the new one adopts it.
    internal static void MoveChild(IControlContainer from, IControlContainer to, Component part)
    {
        if (part == null || ReferenceEquals(from, to))
            return;
        if (from != null)
            from.RemoveChild(part.gameObject);
        if (to != null)
            to.AddChild(part.gameObject);
    }

    internal static void Destroy(Component part)
    {
        if (part != null)
            CorvaEngine.Object.Destroy(part.gameObject);
    }
}
