// The sprite that can play frame animations: the animation settings and callbacks, the frame
// timing, switching between animating and static, and the hand-over to the frame-animation
// ticker. The subclasses step the frames and keep the animation lists.
using CorvaEngine;

public abstract class SpriteBase : SpriteRoot, IFrameAnimated
{
    public SpriteAnimCompleteDelegate animCompleteDelegate;
    public SpriteAnimFrameDelegate animFrameDelegate;
    public bool playAnimOnStart;
    public bool blendFrames;
    public int defaultAnim;
    public int animIndex;
    public float timeAccumulated;
    public float timeBetweenFrames;
    public float framesPending;
    public bool animating;
    public bool ticking;
    public SPRITE_FRAME nextBlendFrame = new SPRITE_FRAME(0f);

    public override void Hide(bool tf)
    {
        base.Hide(tf);
        if (tf)
            PauseAnim();
    }

    // Disabled while animating: off the ticker, but still marked animating so OnEnable resumes.
    public override void OnDisable()
    {
        base.OnDisable();
        if (animating)
        {
            StopTicking();
            animating = true;
        }
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (SpriteKitPlayMode.IsPlaying && animating)
        {
            animating = false;
            StartTicking();
        }
    }

    public override void OnDestroy()
    {
        if (ticking)
            StopTicking();
        base.OnDestroy();
    }

    public override void Copy(SpriteRoot s)
    {
        base.Copy(s);
        SpriteBase other = s as SpriteBase;
        if (other == null)
            return;
        defaultAnim = other.defaultAnim;
        playAnimOnStart = other.playAnimOnStart;
    }

    public override void Clear()
    {
        base.Clear();
        animCompleteDelegate = null;
    }

    public override void Start()
    {
        base.Start();
        if (quad != null)
            quad.UseTexCoords2 = blendFrames;
    }

    public override void Awake() { base.Awake(); }

    public virtual bool StepAnimation(float elapsed) { return false; }

    public abstract void StopTicking();
    public abstract void StartTicking();
    public virtual void StopAnim() { }
    public virtual void PlayAnimInReverse(string animName) { }
    public virtual void PlayAnimInReverse(int index) { }
    public virtual void PlayAnim(string animName) { }
    public virtual void PlayAnim(int index) { }

    public void SetAnimCompleteDelegate(SpriteAnimCompleteDelegate del) { animCompleteDelegate = del; }
    public void SetAnimFrameDelegate(SpriteAnimFrameDelegate del) { animFrameDelegate = del; }
    public void SetSpriteResizedDelegate(SpriteResizedDelegate del) { resizedDelegate = del; }
    public void AddSpriteResizedDelegate(SpriteResizedDelegate del) { resizedDelegate += del; }
    public void RemoveSpriteResizedDelegate(SpriteResizedDelegate del) { resizedDelegate -= del; }

    public void SetFramerate(float fps) { timeBetweenFrames = 1f / fps; }

    public void PauseAnim()
    {
        if (animating)
            StopTicking();
    }

    public void RevertToStatic()
    {
        if (animating)
            StopAnim();
        InitUVRect();
        ApplyBleed();
        if (autoResize || pixelPerfect)
            CalcSize();
    }

    public bool IsAnimating() { return animating; }

    public int AnimIndex { get { return animIndex; } set { animIndex = value; } }

    public void PlayAnimIndexIf(bool play)
    {
        if (play)
            PlayAnim(animIndex);
    }

    // What follows an animation's end for the end actions the animated kinds take alike (the
    // default played, the sprite hidden, deactivated or destroyed), with the completion call after
    // any end action but destroying and playing the default, which call it first. True when the
    // default was played: the caller leaves the animation as that made it.
    protected bool FinishEndAction(FrameAnimation.END_ACTION mode)
    {
        switch (mode)
        {
            case FrameAnimation.END_ACTION.PLAY_DEFAULT:
                if (animCompleteDelegate != null)
                    animCompleteDelegate(this);
                PlayAnim(defaultAnim);
                return true;
            case FrameAnimation.END_ACTION.HIDE:
                Hide(true);
                break;
            case FrameAnimation.END_ACTION.DEACTIVATE:
                gameObject.SetActive(false);
                break;
            case FrameAnimation.END_ACTION.DESTROY:
                if (animCompleteDelegate != null)
                    animCompleteDelegate(this);
                Delete();
                Destroy(gameObject);
                return false;
        }
        if (animCompleteDelegate != null)
            animCompleteDelegate(this);
        return false;
    }
}
