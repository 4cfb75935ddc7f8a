// A sequence of sprite animations spread over several state sprites: each step's sprite is shown,
// plays its animation and is hidden when it completes, and the next step follows; the sequence
// loops a number of times, forwards or back and forth, and tells its owner when it ends.
using System;
using CorvaEngine;

[Serializable]
public class SuperSpriteAnim
{
    public enum AnimEndAction { Do_Nothing = 0, Play_Default_Anim = 1, Deactivate = 2, Destroy = 3 }

    public delegate void AnimCompleteDelegate(SuperSpriteAnim anim);

    public string name;
    public SuperSpriteAnimElement[] steps = new SuperSpriteAnimElement[0];
    [NonSerialized] public AnimCompleteDelegate completedDelegate;
    [NonSerialized] public int index;
    public int loopCycles;
    public bool pingPong;
    public AnimEndAction onAnimEnd;
    public bool deactivateSprites;
    public bool deactivateRecursively;
    [NonSerialized] public int curStep;
    [NonSerialized] public int stepDir = 1;
    [NonSerialized] public int cyclesDone;
    [NonSerialized] public bool isPlaying;

    SpriteAnimCompleteDelegate stepEnded;
    // Steps skipped in a row because their animation was not found: a sequence with none to play
    // stops instead of skipping for ever.
    int skipsInARow;

    SpriteAnimCompleteDelegate StepEnded
    {
        get
        {
            if (stepEnded == null)
                stepEnded = new SpriteAnimCompleteDelegate(OnStepAnimEnd);
            return stepEnded;
        }
    }

    // Loop cycles below -1 count as none.
    int Cycles { get { return loopCycles < -1 ? 0 : loopCycles; } }

    bool Inside(int step) { return steps != null && step >= 0 && step < steps.Length; }

    public void Init(int animIndex, AnimCompleteDelegate completed, SpriteAnimFrameDelegate frameDel)
    {
        index = animIndex;
        completedDelegate = completed;
        int kept = 0;
        SuperSpriteAnimElement[] all = steps ?? new SuperSpriteAnimElement[0];
        for (int i = 0; i < all.Length; ++i)
            if (all[i] != null && all[i].sprite != null)
                ++kept;
        SuperSpriteAnimElement[] resolved = new SuperSpriteAnimElement[kept];
        kept = 0;
        for (int i = 0; i < all.Length; ++i)
        {
            if (all[i] == null || all[i].sprite == null)
                continue;
            all[i].Resolve();
            resolved[kept++] = all[i];
        }
        steps = resolved;
        for (int i = 0; i < steps.Length; ++i)
        {
            if (frameDel != null)
                steps[i].sprite.SetAnimFrameDelegate(frameDel);
            HideSprite(steps[i].sprite, true);
        }
    }

    public void SetFrameDelegate(SpriteAnimFrameDelegate del)
    {
        if (steps == null)
            return;
        for (int i = 0; i < steps.Length; ++i)
            if (steps[i] != null && steps[i].sprite != null)
                steps[i].sprite.SetAnimFrameDelegate(del);
    }

    public void Reset()
    {
        Stop();
        curStep = 0;
        stepDir = 1;
        cyclesDone = 0;
        skipsInARow = 0;
        if (steps == null)
            return;
        for (int i = 1; i < steps.Length; ++i)
            if (steps[i] != null && steps[i].sprite != null)
                HideSprite(steps[i].sprite, true);
    }

    public void Play()
    {
        isPlaying = true;
        if (!Inside(curStep) || steps[curStep].sprite == null)
            return;
        StartStep(true);
    }

    public void Stop()
    {
        isPlaying = false;
        StateSpriteBase s = CurrentSprite;
        if (s == null)
            return;
        s.StopAnim();
        s.SetAnimCompleteDelegate(null);
    }

    public void Pause()
    {
        isPlaying = false;
        StateSpriteBase s = CurrentSprite;
        if (s != null)
            s.PauseAnim();
    }

    public void Unpause()
    {
        isPlaying = true;
        StateSpriteBase s = CurrentSprite;
        if (s != null)
            s.ResumeAnimation();
    }

    public bool IsPlaying() { return isPlaying; }

    public StateSpriteBase CurrentSprite { get { return Inside(curStep) && steps[curStep] != null ? steps[curStep].sprite : null; } }

    public void HideCurrent(bool hide)
    {
        StateSpriteBase s = CurrentSprite;
        if (s != null)
            HideSprite(s, hide);
    }

    public bool IsCurrentHidden()
    {
        StateSpriteBase s = CurrentSprite;
        return s != null && s.IsHidden();
    }

    public void HideSprite(StateSpriteBase sprite, bool hide)
    {
        if (sprite == null)
            return;
        if (deactivateSprites)
        {
            if (deactivateRecursively)
                sprite.gameObject.SetActiveRecursively(!hide);
            else
                sprite.gameObject.active = !hide;
        }
        else
            sprite.Hide(hide);
    }

    public void DestroySprites()
    {
        if (steps == null)
            return;
        for (int i = 0; i < steps.Length; ++i)
        {
            if (steps[i] == null || steps[i].sprite == null)
                continue;
            steps[i].sprite.Delete();
            CorvaEngine.Object.Destroy(steps[i].sprite);
        }
    }

    public void OnStepAnimEnd(SpriteBase finished)
    {
        StateSpriteBase s = finished as StateSpriteBase;
        int n = steps == null ? 0 : steps.Length;
        if (n == 0)
            return;
        if (curStep + stepDir < 0 || curStep + stepDir >= n)
        {
            if (stepDir > 0 && pingPong)
            {
                stepDir = -1;
                SuperSpriteAnimElement step = steps[curStep];
                if (step.anim == null || step.sprite == null)
                {
                    SkipStep(step.sprite);
                    return;
                }
                step.sprite.PlayAnimInReverse(step.anim, step.anim.GetFrameCount() - 2);
                return;
            }
            int cycles = Cycles;
            if (cyclesDone + 1 > cycles && cycles != -1)
            {
                isPlaying = false;
                if (s != null)
                    s.SetAnimCompleteDelegate(null);
                if (completedDelegate != null)
                    completedDelegate(this);
                return;
            }
            ++cyclesDone;
            if (pingPong)
            {
                SuperSpriteAnimElement step = steps[curStep];
                stepDir = -stepDir;
                if (step.anim == null || step.sprite == null)
                {
                    SkipStep(step.sprite);
                    return;
                }
                step.sprite.PlayAnim(step.anim, 1);
                return;
            }
            if (s != null)
            {
                HideSprite(s, true);
                s.SetAnimCompleteDelegate(null);
            }
            curStep = 0;
        }
        else
        {
            if (s != null)
            {
                s.SetAnimCompleteDelegate(null);
                HideSprite(s, true);
            }
            curStep += stepDir;
        }
        StartStep(stepDir > 0);
    }

    void StartStep(bool forwards)
    {
        SuperSpriteAnimElement step = steps[curStep];
        StateSpriteBase sprite = step == null ? null : step.sprite;
        if (sprite == null)
        {
            SkipStep(null);
            return;
        }
        HideSprite(sprite, false);
        sprite.SetAnimCompleteDelegate(StepEnded);
        if (step.anim == null)
        {
            SkipStep(sprite);
            return;
        }
        skipsInARow = 0;
        if (forwards)
            step.Play();
        else
            step.PlayInReverse();
    }

    // A step without its animation (the error was logged at Init) completes at once; a sequence
    // that has gone round without finding one to play stops.
    void SkipStep(StateSpriteBase sprite)
    {
        if (++skipsInARow > 2 * steps.Length + 2)
        {
            isPlaying = false;
            if (sprite != null)
                sprite.SetAnimCompleteDelegate(null);
            return;
        }
        OnStepAnimEnd(sprite);
    }
}
