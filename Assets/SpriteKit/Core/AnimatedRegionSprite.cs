// A sprite that shows one pixel region of its texture when idle, as the pixel-region sprite does,
// and plays any number of grid frame animations: it starts, reverses, pauses and stops them,
// advances the current one by the ticker's elapsed time and carries out its end action.
using System;
using CorvaEngine;

public class AnimatedRegionSprite : SpriteBase, IPixelRegionSprite
{
    public PixelGridAnimation[] frameAnimations;
    [NonSerialized] public PixelGridAnimation currentAnimation;
    public Vector2 regionCorner;
    public Vector2 regionSize;

    // Whether the grid frames were last built without a texture size, which leaves them empty.
    bool framesWithoutTexture;

    public static AnimatedRegionSprite CreateInScene(string name, Vector3 position)
    {
        return RegionSprites.CreateInScene<AnimatedRegionSprite>(name, position, Quaternion.identity, false);
    }

    public static AnimatedRegionSprite CreateInScene(string name, Vector3 position, Quaternion rotation)
    {
        return RegionSprites.CreateInScene<AnimatedRegionSprite>(name, position, rotation, true);
    }

    public Vector2 RegionCorner { get { return regionCorner; } }
    public Vector2 RegionSize { get { return regionSize; } }

    // ---- region (as the pixel-region sprite) ----

    public void Configure(float w, float h, Vector2 corner, Vector2 size, Material material)
    {
        regionCorner = corner;
        regionSize = size;
        RegionSprites.Configure(this, w, h, material);
        if (framesWithoutTexture)
            BuildAnimationFrames();
    }

    public void Configure(float w, float h, Vector2 corner, Vector2 size)
    {
        Configure(w, h, corner, size, quad != null ? quad.Material : null);
    }

    public void SetRegionCorner(Vector2 corner)
    {
        regionCorner = corner;
        Rect shownFrame = frame.texRect;
        InitUVRect();
        frame.texRect = shownFrame;
        SetBleed(bleedPixels.x, bleedPixels.y);
        if (autoResize || pixelPerfect)
            CalcSize();
    }

    public void SetRegionCorner(int x, int y) { SetRegionCorner(new Vector2(x, y)); }

    public void SetRegionSize(Vector2 size)
    {
        regionSize = size;
        Vector2 d = PixelSpaceToUVSpace(regionSize);
        uvRect.width = (uvRect.x + d.x - 2f * bleedUV.x) - uvRect.x;
        uvRect.height = (uvRect.y + d.y - 2f * bleedUV.y) - uvRect.y;
        if (autoResize || pixelPerfect)
            CalcSize();
    }

    public void SetRegionSize(int x, int y) { SetRegionSize(new Vector2(x, y)); }

    public override void InitUVRect()
    {
        uvRect = RegionSprites.RegionRect(this, regionCorner, regionSize);
        frame.texRect = uvRect;
    }

    public override Vector2 GetDefaultPixelSize(PathFromGUIDDelegate guidToPath, LoadAssetDelegate loader) { return regionSize; }

    public override void PlayAnimByIndex(int index) { PlayAnim(index); }

    public override int GetAnimIndex(string animName)
    {
        if (frameAnimations == null || animName == null)
            return -1;
        for (int i = 0; i < frameAnimations.Length; ++i)
            if (string.Equals(frameAnimations[i].name, animName, StringComparison.OrdinalIgnoreCase))
                return i;
        return -1;
    }

    // ---- animations ----

    public void AppendAnimation(PixelGridAnimation anim)
    {
        PixelGridAnimation[] old = frameAnimations ?? new PixelGridAnimation[0];
        PixelGridAnimation[] grown = new PixelGridAnimation[old.Length + 1];
        old.CopyTo(grown, 0);
        anim.listIndex = old.Length;
        grown[old.Length] = anim;
        frameAnimations = grown;
    }

    public PixelGridAnimation FindAnimation(string animName)
    {
        if (frameAnimations == null)
            return null;
        for (int i = 0; i < frameAnimations.Length; ++i)
            if (frameAnimations[i].name == animName)
                return frameAnimations[i];
        return null;
    }

    public PixelGridAnimation CurrentAnimation { get { return currentAnimation; } }

    // A frame rate that is not a positive number (0, negative or NaN from a scene) plays as 0:
    // one frame a second, never a step that loops without end.
    static float Interval(float framerate)
    {
        return framerate > 0f && !float.IsInfinity(framerate) ? 1f / framerate : 1f;
    }

    public void PlayAnim(PixelGridAnimation anim)
    {
        if (anim == null || destroyed || !gameObject.activeSelf)
            return;
        currentAnimation = anim;
        animIndex = anim.listIndex;
        anim.Reset();
        BeginStepping(anim, (anim.GetFrameCount() > 1 || anim.onAnimEnd != FrameAnimation.END_ACTION.STAY) && anim.framerate > 0f);
    }

    // The first frame at once; then on the ticker when the animation has frames to step, else
    // finished at once.
    void BeginStepping(PixelGridAnimation anim, bool steps)
    {
        timeBetweenFrames = Interval(anim.framerate);
        timeAccumulated = timeBetweenFrames;
        if (steps)
        {
            StepAnimation(0f);
            if (!ticking)
                StartTicking();
            return;
        }
        if (animCompleteDelegate != null)
            animCompleteDelegate(this);
        StepAnimation(0f);
    }

    public override void PlayAnim(int index)
    {
        if (frameAnimations == null || index < 0 || index >= frameAnimations.Length)
        {
            Debug.LogError("The sprite \"" + name + "\" has no animation " + index + ".");
            return;
        }
        PlayAnim(frameAnimations[index]);
    }

    public override void PlayAnim(string animName)
    {
        PixelGridAnimation anim = FindAnimation(animName);
        if (anim == null)
        {
            Debug.LogError("The sprite \"" + name + "\" has no animation named \"" + animName + "\".");
            return;
        }
        PlayAnim(anim);
    }

    public void PlayAnimInReverse(PixelGridAnimation anim)
    {
        if (anim == null)
            return;
        currentAnimation = anim;
        anim.Reset();
        anim.PlayInReverse();
        anim.framerate = anim.framerate > 0.0001f ? anim.framerate : 0.0001f;
        BeginStepping(anim, anim.GetFrameCount() > 1);
    }

    public override void PlayAnimInReverse(int index)
    {
        if (frameAnimations == null || index < 0 || index >= frameAnimations.Length)
        {
            Debug.LogError("The sprite \"" + name + "\" has no animation " + index + " to play in reverse.");
            return;
        }
        PlayAnimInReverse(frameAnimations[index]);
    }

    public override void PlayAnimInReverse(string animName)
    {
        PixelGridAnimation anim = FindAnimation(animName);
        if (anim == null)
        {
            Debug.LogError("The sprite \"" + name + "\" has no animation named \"" + animName + "\" to play in reverse.");
            return;
        }
        anim.PlayInReverse();
        PlayAnimInReverse(anim);
    }

    public void EnsureAnimation(PixelGridAnimation anim)
    {
        if (anim != currentAnimation || !ticking)
            PlayAnim(anim);
    }

    public void EnsureAnimation(int index)
    {
        if (currentAnimation == null || frameAnimations == null || index < 0 || index >= frameAnimations.Length ||
            currentAnimation != frameAnimations[index] || !ticking)
            PlayAnim(index);
    }

    public void EnsureAnimation(string animName)
    {
        if (currentAnimation == null || currentAnimation.name != animName || !ticking)
            PlayAnim(animName);
    }

    public override bool StepAnimation(float elapsed)
    {
        if (currentAnimation == null)
            return false;
        if (elapsed > 0f && !float.IsInfinity(elapsed))
            timeAccumulated += elapsed;
        else if (float.IsPositiveInfinity(elapsed))
            timeAccumulated = float.MaxValue;
        // Most ticks owe no frame: the same answer without the division.
        if (timeAccumulated < timeBetweenFrames)
        {
            framesPending = 0f;
            return true;
        }
        // At most one whole pass of the animation a tick: what is owed beyond it is dropped, so a
        // huge elapsed time or frame rate never makes a count that no longer falls when 1 is taken.
        double due = Math.Floor((double)timeAccumulated / timeBetweenFrames);
        double pass = Math.Max(1, 2 * currentAnimation.GetFrameCount());
        if (due > pass)
        {
            due = pass;
            timeAccumulated = (float)(pass * timeBetweenFrames);
        }
        framesPending = (float)due;
        if (framesPending < 1f)
            return true;
        while (framesPending > 0f)
        {
            if (currentAnimation.GetNextFrame(ref frame))
            {
                framesPending -= 1f;
                timeAccumulated -= timeBetweenFrames;
                continue;
            }
            FrameAnimation.END_ACTION mode = currentAnimation.onAnimEnd;
            switch (mode)
            {
                case FrameAnimation.END_ACTION.STAY:
                    PauseAnim();
                    ShowFrame();
                    break;
                case FrameAnimation.END_ACTION.SHOW_STATIC:
                    RevertToStatic();
                    currentAnimation = null;
                    break;
            }
            if (FinishEndAction(mode))
                return false;
            if (!ticking)
                currentAnimation = null;
            return false;
        }
        ShowFrame();
        return true;
    }

    void ShowFrame()
    {
        uvRect = frame.texRect;
        ApplyBleed();
        if (autoResize || pixelPerfect)
            CalcSize();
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
        if (animating || ticking || !SpriteKitPlayMode.IsPlaying || !gameObject.activeInHierarchy)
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

    // The grid frames need the texture's size, which InitQuad takes: they are built after it
    // (and again at Start when it was still unknown), or every frame would collapse to nothing.
    void BuildAnimationFrames()
    {
        framesWithoutTexture = textureSize.x == 0f || textureSize.y == 0f;
        for (int i = 0; i < frameAnimations.Length; ++i)
        {
            frameAnimations[i].listIndex = i;
            frameAnimations[i].BuildFrames(this);
        }
    }

    public override void Awake()
    {
        base.Awake();
        if (frameAnimations == null)
            frameAnimations = new PixelGridAnimation[0];
        InitQuad();
        BuildAnimationFrames();
    }

    public override void Start()
    {
        base.Start();
        if (framesWithoutTexture)
            BuildAnimationFrames();
        if (playAnimOnStart && defaultAnim < frameAnimations.Length && SpriteKitPlayMode.IsPlaying)
            PlayAnim(defaultAnim);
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

    public override void Copy(SpriteRoot s)
    {
        base.Copy(s);
        AnimatedRegionSprite other = s as AnimatedRegionSprite;
        if (other == null)
            return;
        regionCorner = other.regionCorner;
        regionSize = other.regionSize;
        InitUVRect();
        SetBleed(other.bleedPixels.x, other.bleedPixels.y);
        if (autoResize || pixelPerfect)
            CalcSize();
        else
            SetSize(other.width, other.height);
        if (other.frameAnimations != null && other.frameAnimations.Length > 0)
        {
            frameAnimations = new PixelGridAnimation[other.frameAnimations.Length];
            for (int i = 0; i < frameAnimations.Length; ++i)
                frameAnimations[i] = (PixelGridAnimation)other.frameAnimations[i].Clone();
        }
        if (frameAnimations != null)
            BuildAnimationFrames();
    }

    public override void WatchForEdits()
    {
        if (SpriteKitPlayMode.IsPlaying)
            return;
        if (screenSize.x == 0f || screenSize.y == 0f)
            base.Start();
        if (snapshot == null)
        {
            snapshot = new AnimatedRegionSnapshot();
            snapshot.Capture(this);
        }
        snapshot.Validate(this);
        if (snapshot.ApplyChanges(this))
        {
            InitQuad();
            snapshot.Capture(this);
        }
    }
}
