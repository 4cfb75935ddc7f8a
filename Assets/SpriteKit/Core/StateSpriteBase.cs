// A sprite whose look is a list of named frame animations, one per visual state (a control's
// normal, over, pressed and disabled looks): it builds one runtime animation per state at wake-up,
// plays them by object, index or name, forwards or backwards, steps them on the frame ticker with
// an optional cross-fade between frames, and carries out each animation's end mode.
using System;
using System.Collections.Generic;
using CorvaEngine;

public abstract class StateSpriteBase : SpriteBase
{
    // The delayed call that reports a one-frame animation's end.
    public const string kFinishedMethod = "CallAnimationFinished";

    public delegate string GUIDFromPathDelegate(string path);

    protected Texture2D[] sourceTextures;
    protected SpriteFrameHolder[] sourceFrames;
    [NonSerialized] public FrameAnimation[] stateAnimations;
    [NonSerialized] public FrameAnimation currentAnimation;
    protected bool stateFlag;
    SPRITE_FRAME lookAhead = new SPRITE_FRAME(0f);

    public abstract StateSpriteAnim[] States { get; set; }

    public Texture2D[] SourceTextures { get { return sourceTextures; } }
    public SpriteFrameHolder[] SourceFrames { get { return sourceFrames; } }
    public bool StateFlag { get { return stateFlag; } set { stateFlag = value; } }
    public FrameAnimation CurrentAnimation { get { return currentAnimation; } }

    public virtual StateSpriteAnim DefaultStateAnim
    {
        get
        {
            StateSpriteAnim[] states = States;
            return states != null && states.Length > 0 ? states[0] : null;
        }
    }

    public virtual SpriteFrameHolder DefaultFrameHolder
    {
        get
        {
            StateSpriteAnim state = DefaultStateAnim;
            return state != null && state.frames != null && state.frames.Length > 0 ? state.frames[0] : null;
        }
    }

    // ---- set-up and copying ----

    protected void BuildStateAnimations(StateSpriteAnim[] states)
    {
        int count = states == null ? 0 : states.Length;
        stateAnimations = new FrameAnimation[count];
        for (int i = 0; i < count; ++i)
            stateAnimations[i] = new FrameAnimation(states[i] ?? new StateSpriteAnim(), i);
    }

    public override void Awake()
    {
        base.Awake();
        BuildStateAnimations(States);
    }

    public override void Copy(SpriteRoot s)
    {
        base.Copy(s);
        StateSpriteBase other = s as StateSpriteBase;
        if (other == null)
            return;
        if (other.quad != null)
        {
            if (other.stateAnimations != null)
            {
                stateAnimations = new FrameAnimation[other.stateAnimations.Length];
                for (int i = 0; i < stateAnimations.Length; ++i)
                    stateAnimations[i] = other.stateAnimations[i] == null ? null : other.stateAnimations[i].Clone();
            }
        }
        else if (States != null)
            BuildStateAnimations(other.States);
    }

    public virtual void CopyAll(SpriteRoot s)
    {
        base.Copy(s);
        StateSpriteBase other = s as StateSpriteBase;
        if (other == null)
            return;
        StateSpriteAnim[] from = other.States;
        StateSpriteAnim[] copies = new StateSpriteAnim[from == null ? 0 : from.Length];
        for (int i = 0; i < copies.Length; ++i)
        {
            copies[i] = new StateSpriteAnim();
            if (from[i] != null)
                copies[i].Copy(from[i]);
        }
        States = copies;
        BuildStateAnimations(copies);
        stateFlag = other.stateFlag;
    }

    public override void Clear()
    {
        base.Clear();
        if (currentAnimation != null)
        {
            PauseAnim();
            currentAnimation = null;
        }
    }

    // ---- finding ----

    public FrameAnimation FindAnimation(string animName)
    {
        if (stateAnimations == null)
            return null;
        for (int i = 0; i < stateAnimations.Length; ++i)
            if (stateAnimations[i] != null && string.Equals(stateAnimations[i].name, animName, StringComparison.Ordinal))
                return stateAnimations[i];
        return null;
    }

    public override int GetAnimIndex(string animName)
    {
        if (stateAnimations == null || animName == null)
            return -1;
        for (int i = 0; i < stateAnimations.Length; ++i)
            if (stateAnimations[i] != null && string.Compare(stateAnimations[i].name, animName, StringComparison.InvariantCultureIgnoreCase) == 0)
                return i;
        return -1;
    }

    public int GetStateIndex(string animName) { return GetAnimIndex(animName); }

    bool InRange(int index) { return stateAnimations != null && index >= 0 && index < stateAnimations.Length && stateAnimations[index] != null; }

    void NoIndex(int index, string what)
    {
        Debug.LogError("The state sprite \"" + name + "\" has no animation " + index + what + ".");
    }

    void NoName(string animName, string what)
    {
        Debug.LogError("The state sprite \"" + name + "\" has no animation named \"" + (animName ?? "(null)") + "\"" + what + ".");
    }

    // A frame rate that is not a positive finite number plays as one frame a second.
    static float Interval(float framerate)
    {
        return framerate > 0f && !float.IsInfinity(framerate) ? 1f / framerate : 1f;
    }

    // ---- playing ----

    public void PlayAnim(FrameAnimation anim, int firstFrame)
    {
        if (anim == null || destroyed || !gameObject.activeInHierarchy)
            return;
        if (!started)
            Start();
        currentAnimation = anim;
        animIndex = anim.listIndex;
        anim.Reset();
        anim.SetCurrentFrame(firstFrame - 1);
        timeBetweenFrames = Interval(anim.framerate);
        timeAccumulated = timeBetweenFrames;
        if ((anim.GetFrameCount() > 1 || anim.onAnimEnd != FrameAnimation.END_ACTION.STAY) && anim.framerate != 0f)
        {
            StepAnimation(0f);
            if (!animating)
                StartTicking();
            return;
        }
        PauseAnim();
        if (animCompleteDelegate != null)
        {
            if (anim.framerate == 0f)
                animCompleteDelegate(this);
            else
                Invoke(kFinishedMethod, Interval(anim.framerate));
        }
        StepAnimation(0f);
    }

    public void PlayAnim(FrameAnimation anim) { PlayAnim(anim, 0); }

    public void PlayAnimAt(int index, int firstFrame)
    {
        if (!InRange(index))
        {
            NoIndex(index, "");
            return;
        }
        PlayAnim(stateAnimations[index], firstFrame);
    }

    public override void PlayAnim(int index) { PlayAnimAt(index, 0); }

    public void PlayAnim(string animName, int firstFrame)
    {
        FrameAnimation anim = FindAnimation(animName);
        if (anim == null)
        {
            NoName(animName, "");
            return;
        }
        PlayAnim(anim, firstFrame);
    }

    public override void PlayAnim(string animName) { PlayAnim(animName, 0); }

    public override void PlayAnimByIndex(int index) { PlayAnim(index); }

    public void PlayStateAnim(int index) { PlayAnimByIndex(index); }

    public void PlayAnimInReverse(FrameAnimation anim)
    {
        if (anim == null || destroyed || !gameObject.activeInHierarchy)
            return;
        currentAnimation = anim;
        anim.Reset();
        anim.PlayInReverse();
        timeBetweenFrames = Interval(anim.framerate);
        timeAccumulated = timeBetweenFrames;
        if ((anim.GetFrameCount() > 1 || anim.onAnimEnd != FrameAnimation.END_ACTION.STAY) && anim.framerate != 0f)
        {
            StepAnimation(0f);
            if (!animating)
                StartTicking();
            return;
        }
        PauseAnim();
        if (animCompleteDelegate != null)
            animCompleteDelegate(this);
        StepAnimation(0f);
    }

    public void PlayAnimInReverse(FrameAnimation anim, int frame)
    {
        if (anim == null || destroyed || !gameObject.activeInHierarchy)
            return;
        if (!started)
            Start();
        currentAnimation = anim;
        anim.Reset();
        anim.PlayInReverse();
        anim.SetCurrentFrame(frame + 1);
        // NaN, 0 and negative rates become the least rate, so the step below has an interval.
        anim.framerate = anim.framerate > 0.0001f ? anim.framerate : 0.0001f;
        timeBetweenFrames = Interval(anim.framerate);
        timeAccumulated = timeBetweenFrames;
        if (anim.GetFrameCount() > 1)
        {
            StepAnimation(0f);
            if (!animating)
                StartTicking();
            return;
        }
        if (animCompleteDelegate != null)
            animCompleteDelegate(this);
        StepAnimation(0f);
    }

    public override void PlayAnimInReverse(int index)
    {
        if (!InRange(index))
        {
            NoIndex(index, " to play in reverse");
            return;
        }
        PlayAnimInReverse(stateAnimations[index]);
    }

    public void PlayAnimInReverse(int index, int frame)
    {
        if (!InRange(index))
        {
            NoIndex(index, " to play in reverse");
            return;
        }
        PlayAnimInReverse(stateAnimations[index], frame);
    }

    public override void PlayAnimInReverse(string animName)
    {
        FrameAnimation anim = FindAnimation(animName);
        if (anim == null)
        {
            NoName(animName, " to play in reverse");
            return;
        }
        PlayAnimInReverse(anim);
    }

    public void PlayAnimInReverse(string animName, int frame)
    {
        FrameAnimation anim = FindAnimation(animName);
        if (anim == null)
        {
            NoName(animName, " to play in reverse");
            return;
        }
        PlayAnimInReverse(anim, frame);
    }

    public void EnsureAnimation(FrameAnimation anim)
    {
        if (currentAnimation == null || anim != currentAnimation || !animating)
            PlayAnim(anim);
    }

    public void EnsureAnimation(int index)
    {
        if (currentAnimation == null || !InRange(index) || currentAnimation != stateAnimations[index] || !animating)
            PlayAnim(index);
    }

    public void PlayAnimUnlessPlaying(int index) { EnsureAnimation(index); }

    public void EnsureAnimation(string animName)
    {
        if (currentAnimation == null || !string.Equals(currentAnimation.name, animName, StringComparison.Ordinal) || !animating)
            PlayAnim(animName);
    }

    public void ShowFrame(int frame)
    {
        if (currentAnimation == null)
            return;
        if (!started)
            Start();
        currentAnimation.SetCurrentFrame(frame - currentAnimation.StepDirection);
        timeAccumulated = timeBetweenFrames;
        StepAnimation(0f);
    }

    public void ShowFrameOf(FrameAnimation anim, int frame)
    {
        PlayAnim(anim);
        if (animating)
            PauseAnim();
        ShowFrame(frame);
    }

    public void ShowFrameOf(string animName, int frame)
    {
        PlayAnim(animName);
        if (animating)
            PauseAnim();
        ShowFrame(frame);
    }

    public void ShowFrameOf(int index, int frame)
    {
        PlayAnim(index);
        if (animating)
            PauseAnim();
        ShowFrame(frame);
    }

    public override void StopAnim()
    {
        StopTicking();
        if (currentAnimation != null)
            currentAnimation.Reset();
        RevertToStatic();
    }

    public void ResumeAnimation()
    {
        if (currentAnimation != null)
            StartTicking();
    }

    public override void StartTicking()
    {
        if (animating || !SpriteKitPlayMode.IsPlaying || !gameObject.activeInHierarchy)
            return;
        animating = true;
        ticking = true;
        FrameAnimationTicker.Add(this);
    }

    public override void StopTicking()
    {
        FrameAnimationTicker.Remove(this);
        animating = false;
        ticking = false;
    }

    public void CallAnimationFinished()
    {
        if (animCompleteDelegate != null)
            animCompleteDelegate(this);
    }

    static readonly Color kWhite = new Color(1f, 1f, 1f, 1f);

    public override bool StepAnimation(float elapsed)
    {
        if (currentAnimation == null)
            return false;
        if (elapsed > 0f && !float.IsInfinity(elapsed))
            timeAccumulated += elapsed;
        else if (float.IsPositiveInfinity(elapsed))
            timeAccumulated = float.MaxValue;
        framesPending = timeAccumulated / timeBetweenFrames;
        if (framesPending < 1f)
        {
            if (blendFrames)
                SetColor(new Color(1f, 1f, 1f, 1f - framesPending));
            return true;
        }
        // At most one whole pass of the animation a tick: what is owed beyond it is dropped, so a
        // huge elapsed time or frame rate never makes a count that no longer falls when 1 is taken.
        float pass = Math.Max(1, 2 * currentAnimation.GetFrameCount());
        if (framesPending > pass)
        {
            framesPending = pass;
            timeAccumulated = pass * timeBetweenFrames;
        }
        while (framesPending >= 1f)
        {
            if (currentAnimation.GetNextFrame(ref frame))
            {
                framesPending -= 1f;
                timeAccumulated -= timeBetweenFrames;
                continue;
            }
            if (blendFrames)
                SetColor(kWhite);
            FrameAnimation.END_ACTION mode = currentAnimation.onAnimEnd;
            switch (mode)
            {
                case FrameAnimation.END_ACTION.STAY:
                    PauseAnim();
                    uvRect = frame.texRect;
                    ApplyBleed();
                    if (autoResize || pixelPerfect)
                        CalcSize();
                    break;
                case FrameAnimation.END_ACTION.SHOW_STATIC:
                    RevertToStatic();
                    break;
            }
            if (FinishEndAction(mode))
                return false;
            if (!animating)
                currentAnimation = null;
            return false;
        }
        if (blendFrames)
        {
            if (currentAnimation.PeekNextFrame(ref lookAhead) && quad != null)
            {
                Vector2[] uv2 = quad.TexCoords2;
                if (uv2 != null && uv2.Length >= 4)
                {
                    Rect r = lookAhead.texRect;
                    uv2[0] = new Vector2(r.x, r.y + r.height);
                    uv2[1] = new Vector2(r.x, r.y);
                    uv2[2] = new Vector2(r.x + r.width, r.y);
                    uv2[3] = new Vector2(r.x + r.width, r.y + r.height);
                }
            }
            SetColor(new Color(1f, 1f, 1f, 1f - framesPending));
        }
        uvRect = frame.texRect;
        ApplyBleed();
        if (autoResize || pixelPerfect)
            CalcSize();
        else if (anchor == QUAD_ANCHOR.FROM_FRAME)
            SetSize(width, height);
        return true;
    }

    // ---- size and texture ----

    public void Setup(float w, float h, Material material)
    {
        width = w;
        height = h;
        IMeshedSpriteQuad own = quad as IMeshedSpriteQuad;
        if (!managed && own != null)
            own.Material = material;
        InitQuad();
    }

    public void Setup(float w, float h) { Setup(w, h, quad != null ? quad.Material : null); }

    public Material GetSourceMaterial(out string error)
    {
        error = "The state sprite \"" + name + "\" has no material to take its frames from.";
        if (managed)
        {
            if (manager == null)
            {
                error = "The state sprite \"" + name + "\" is drawn by a sprite batcher but names none.";
                return null;
            }
            Renderer shared = manager.renderer;
            return shared != null ? shared.sharedMaterial : null;
        }
        if (quad != null)
            return quad.Material;
        Renderer own = GetComponent(typeof(Renderer)) as Renderer;
        return own != null ? own.sharedMaterial : null;
    }

    public override Vector2 GetDefaultPixelSize(PathFromGUIDDelegate guidToPath, LoadAssetDelegate loader)
    {
        StateSpriteAnim state = DefaultStateAnim;
        if (state == null || state.frameSourceIds == null || state.frameSourceIds.Length == 0)
            return Vector2.zero;
        SpriteFrameHolder holder = DefaultFrameHolder;
        if (holder == null)
        {
            Debug.LogWarning("The state sprite \"" + name + "\" has no default frame to take its size from.");
            return Vector2.zero;
        }
        Texture texture = LoadTexture(guidToPath, loader, guidToPath == null ? null : guidToPath(state.frameSourceIds[0]));
        if (texture != null)
            return new Vector2(texture.width / (2f * holder.sizeScale.x), texture.height / (2f * holder.sizeScale.y));
        Material material = quad != null ? quad.Material : null;
        Texture held = material != null ? material.GetTexture(SpriteQuadMesh.kMainTexture) : null;
        if (held != null)
            return new Vector2(holder.texRect.width * held.width, holder.texRect.height * held.height);
        return Vector2.zero;
    }

    // An asset that is not a texture is the caller's error, raised as the conversion's.
    protected static Texture2D LoadTexture(PathFromGUIDDelegate guidToPath, LoadAssetDelegate loader, string path)
    {
        if (loader == null || path == null)
            return null;
        return (Texture2D)loader(path, typeof(Texture2D));
    }

    public void GatherSourceTextures(PathFromGUIDDelegate guidToPath, LoadAssetDelegate loader, GUIDFromPathDelegate pathToGuid)
    {
        List<Texture2D> textures = new List<Texture2D>();
        List<SpriteFrameHolder> records = new List<SpriteFrameHolder>();
        StateSpriteAnim[] states = States;
        if (states != null)
            for (int s = 0; s < states.Length; ++s)
            {
                StateSpriteAnim state = states[s];
                if (state == null)
                    continue;
                state.EnsureFrames();
                if (state.frameSourceIds.Length >= state.frameSources.Length)
                {
                    for (int j = 0; j < state.frameSourceIds.Length; ++j)
                    {
                        textures.Add(LoadTexture(guidToPath, loader, guidToPath == null ? null : guidToPath(state.frameSourceIds[j])));
                        records.Add(state.frames[j]);
                    }
                    state.frameSources = new string[0];
                }
                else
                {
                    int count = state.frameSources.Length;
                    state.frameSourceIds = new string[count];
                    state.frames = new SpriteFrameHolder[count];
                    for (int j = 0; j < count; ++j)
                        state.frames[j] = new SpriteFrameHolder();
                    for (int j = 0; j < count; ++j)
                    {
                        if (SkipsEmptySourcePaths && string.IsNullOrEmpty(state.frameSources[j]))
                            continue;
                        state.frameSourceIds[j] = pathToGuid == null ? null : pathToGuid(state.frameSources[j]);
                        textures.Add(LoadTexture(guidToPath, loader, state.frameSources[j]));
                        records.Add(state.frames[j]);
                    }
                }
            }
        AppendExtraSources(textures, records, guidToPath, loader, pathToGuid);
        sourceTextures = textures.ToArray();
        sourceFrames = records.ToArray();
    }

    // Whether an older path list's empty paths are passed over (the atlas sprite's) or loaded as
    // empty entries.
    protected virtual bool SkipsEmptySourcePaths { get { return false; } }

    // Where a derived sprite adds sources of its own (the atlas sprite's static frame).
    protected virtual void AppendExtraSources(List<Texture2D> textures, List<SpriteFrameHolder> records,
                                              PathFromGUIDDelegate guidToPath, LoadAssetDelegate loader,
                                              GUIDFromPathDelegate pathToGuid) { }
}
