// Plays named sequences of animations spread over several state sprites, as one animation: only
// one sequence is current, starting another hides the previous one's sprite, and the end of a
// sequence may play the default one, switch the object off or destroy it.
using System;
using CorvaEngine;

public class SuperSprite : MonoBehaviour
{
    public delegate void AnimCompleteDelegate(SuperSprite sprite);

    public SuperSpriteAnim[] animations = new SuperSpriteAnim[0];
    [NonSerialized] public SuperSpriteAnim currentAnim;
    [NonSerialized] public AnimCompleteDelegate completedDelegate;
    [NonSerialized] public SpriteAnimFrameDelegate frameDelegate;
    public bool playDefaultOnStart;
    public int defaultAnim;
    [NonSerialized] public bool isPlaying;
    [NonSerialized] public bool initialized;

    public void Start()
    {
        if (initialized)
            return;
        initialized = true;
        if (animations == null)
            animations = new SuperSpriteAnim[0];
        SuperSpriteAnim.AnimCompleteDelegate ended = new SuperSpriteAnim.AnimCompleteDelegate(OnAnimEnd);
        for (int i = 0; i < animations.Length; ++i)
            if (animations[i] != null)
                animations[i].Init(i, ended, frameDelegate);
        if (playDefaultOnStart)
            PlayAnim(defaultAnim);
    }

    public void PlayAnim(SuperSpriteAnim anim)
    {
        if (anim == null)
            return;
        if (!initialized)
            Start();
        if (currentAnim != null)
            currentAnim.HideCurrent(true);
        currentAnim = anim;
        anim.Reset();
        isPlaying = true;
        anim.Play();
    }

    public void PlayAnim(int index)
    {
        if (animations != null && index >= 0 && index < animations.Length)
            PlayAnim(animations[index]);
    }

    public void PlayAnim(string animName) { PlayAnim(GetAnim(animName)); }

    public void PlayAnimIfNotPlaying(SuperSpriteAnim anim)
    {
        if (currentAnim == null || anim != currentAnim || !isPlaying)
            PlayAnim(anim);
    }

    public void PlayAnimIfNotPlaying(int index)
    {
        if (currentAnim == null || currentAnim.index != index || !isPlaying)
            PlayAnim(index);
    }

    public void PlayAnimIfNotPlaying(string animName)
    {
        if (currentAnim == null || !string.Equals(currentAnim.name, animName, StringComparison.Ordinal) || !isPlaying)
            PlayAnim(animName);
    }

    public void StopAnim()
    {
        if (currentAnim != null)
            currentAnim.Stop();
        isPlaying = false;
    }

    public void PauseAnim()
    {
        if (currentAnim != null)
            currentAnim.Pause();
        isPlaying = false;
    }

    public void UnpauseAnim()
    {
        if (currentAnim != null)
            currentAnim.Unpause();
        isPlaying = true;
    }

    // As a sprite's own hide: hiding pauses the step's animation, showing resumes it.
    public void Hide(bool hide)
    {
        if (currentAnim == null)
            return;
        currentAnim.HideCurrent(hide);
        if (!isPlaying)
            return;
        if (hide)
        {
            StateSpriteBase s = currentAnim.CurrentSprite;
            if (s != null)
                s.PauseAnim();
        }
        else
        {
            StateSpriteBase s = currentAnim.CurrentSprite;
            if (s != null)
                s.ResumeAnimation();
        }
    }

    public bool IsHidden() { return currentAnim != null && currentAnim.IsCurrentHidden(); }

    public SuperSpriteAnim CurrentAnim { get { return currentAnim; } }

    public StateSpriteBase CurrentSprite { get { return currentAnim != null ? currentAnim.CurrentSprite : null; } }

    public SuperSpriteAnim GetAnim(int index)
    {
        return animations != null && index >= 0 && index < animations.Length ? animations[index] : null;
    }

    public SuperSpriteAnim GetAnim(string animName)
    {
        if (animations == null)
            return null;
        for (int i = 0; i < animations.Length; ++i)
            if (animations[i] != null && string.Equals(animations[i].name, animName, StringComparison.Ordinal))
                return animations[i];
        return null;
    }

    public bool IsPlaying() { return isPlaying; }

    public void SetAnimCompleteDelegate(AnimCompleteDelegate del) { completedDelegate = del; }

    public void SetAnimFrameDelegate(SpriteAnimFrameDelegate del)
    {
        frameDelegate = del;
        if (animations == null)
            return;
        for (int i = 0; i < animations.Length; ++i)
            if (animations[i] != null)
                animations[i].SetFrameDelegate(del);
    }

    public void OnAnimEnd(SuperSpriteAnim anim)
    {
        isPlaying = false;
        if (completedDelegate != null)
            completedDelegate(this);
        if (currentAnim == null)
            return;
        switch (currentAnim.onAnimEnd)
        {
            case SuperSpriteAnim.AnimEndAction.Play_Default_Anim:
                PlayAnim(defaultAnim);
                break;
            case SuperSpriteAnim.AnimEndAction.Deactivate:
                gameObject.SetActiveRecursively(false);
                break;
            case SuperSpriteAnim.AnimEndAction.Destroy:
                for (int i = 0; i < animations.Length; ++i)
                    if (animations[i] != null)
                        animations[i].DestroySprites();
                Destroy(gameObject);
                break;
        }
    }
}
