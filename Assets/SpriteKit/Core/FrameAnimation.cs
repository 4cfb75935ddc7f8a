// A named list of sprite frames played at a frame rate, once, a number of times or for ever,
// forwards, backwards or back and forth, with an action for the sprite when it ends. It answers
// which frame comes next; the sprite keeps the time.
using System;
using CorvaEngine;

[Serializable]
public class FrameAnimation
{
    public enum END_ACTION { STAY = 0, SHOW_STATIC = 1, PLAY_DEFAULT = 2, HIDE = 3, DEACTIVATE = 4, DESTROY = 5 }

    protected SPRITE_FRAME[] frames = new SPRITE_FRAME[0];
    public string name;
    protected int curFrame = -1;
    protected int stepDir = 1;
    protected int cyclesDone;
    protected bool reversed;
    protected float duration;
    public int loopCycles;
    public bool pingPong;
    public float framerate = 15f;
    [NonSerialized] public int listIndex = -1;
    public END_ACTION onAnimEnd = END_ACTION.STAY;

    public FrameAnimation() { }

    public FrameAnimation(FrameAnimation other)
    {
        frames = (SPRITE_FRAME[])other.frames.Clone();
        name = other.name;
        loopCycles = other.loopCycles;
        pingPong = other.pingPong;
        framerate = other.framerate;
        onAnimEnd = other.onAnimEnd;
        curFrame = other.curFrame;
        stepDir = other.stepDir;
        cyclesDone = other.cyclesDone;
        reversed = other.reversed;
        duration = other.duration;
        CalcLength();
    }

    public virtual FrameAnimation Clone() { return new FrameAnimation(this); }

    // A state's animation: its settings and its frame records (a missing record or list gives
    // the default frame or no frames).
    public FrameAnimation(StateSpriteAnim anim, int index)
    {
        name = anim.name;
        listIndex = index;
        loopCycles = anim.loopCycles;
        pingPong = anim.loopReverse;
        framerate = anim.framerate;
        onAnimEnd = (END_ACTION)anim.endMode;
        int count = anim.frames == null ? 0 : anim.frames.Length;
        frames = new SPRITE_FRAME[count];
        for (int i = 0; i < count; ++i)
            frames[i] = anim.frames[i] != null ? anim.frames[i].ToSpriteFrame() : new SPRITE_FRAME(0f);
        CalcLength();
    }


    public void Reset()
    {
        curFrame = -1;
        stepDir = 1;
        cyclesDone = 0;
        reversed = false;
    }

    public void PlayInReverse()
    {
        stepDir = -1;
        curFrame = frames.Length;
        cyclesDone = 0;
        reversed = true;
    }

    public int StepDirection
    {
        get { return stepDir; }
        set
        {
            if (value < 0)
            {
                stepDir = -1;
                reversed = true;
            }
            else
                stepDir = 1;
        }
    }

    public bool GetNextFrame(ref SPRITE_FRAME nextFrame)
    {
        int n = frames.Length;
        if (n < 1)
            return false;
        int next = curFrame + stepDir;
        if (next >= 0 && next < n)
        {
            curFrame = next;
            nextFrame = frames[next];
            return true;
        }
        if (stepDir > 0 && pingPong)
        {
            stepDir = -1;
            curFrame = Mathf.Clamp(curFrame - 1, 0, n - 1);
            nextFrame = frames[curFrame];
            return true;
        }
        if (loopCycles != -1 && loopCycles < cyclesDone + 1)
            return false;
        ++cyclesDone;
        if (pingPong)
        {
            stepDir = -stepDir;
            curFrame = Mathf.Clamp(curFrame + stepDir, 0, n - 1);
        }
        else
            curFrame = reversed ? n - 1 : 0;
        nextFrame = frames[curFrame];
        return true;
    }

    // The frame that the next step will show, without taking the step: the position, direction
    // and passes done stay as they were, so a cross-fade's look ahead never ends a pass early.
    public bool PeekNextFrame(ref SPRITE_FRAME nextFrame)
    {
        int savedFrame = curFrame, savedDir = stepDir, savedCycles = cyclesDone;
        bool savedReversed = reversed;
        bool found = GetNextFrame(ref nextFrame);
        curFrame = savedFrame;
        stepDir = savedDir;
        cyclesDone = savedCycles;
        reversed = savedReversed;
        return found;
    }

    // An animation without frames has no frame to give: the default one, not an index of -1.
    public SPRITE_FRAME GetCurrentFrame()
    {
        if (frames.Length == 0)
            return new SPRITE_FRAME(0f);
        return frames[Mathf.Clamp(curFrame, 0, frames.Length - 1)];
    }

    public SPRITE_FRAME GetFrame(int index) { return frames[index]; }

    public void SetCurrentFrame(int index) { curFrame = Mathf.Clamp(index, -1, frames.Length + 1); }

    public void SetPosition(float fraction)
    {
        float f = Mathf.Clamp01(fraction);
        int n = frames.Length;
        if (loopCycles < 1)
        {
            SetClipPosition(f);
            return;
        }
        float c = 1f / (loopCycles + 1);
        cyclesDone = Mathf.FloorToInt(f / c);
        float g = (f - cyclesDone * c) / c;
        if (pingPong)
        {
            if (g < 0.5f)
            {
                curFrame = (int)((n - 1) * g / 0.5f);
                stepDir = 1;
            }
            else
            {
                curFrame = (n - 1) - (int)((n - 1) * (g - 0.5f) / 0.5f);
                stepDir = -1;
            }
        }
        else
            curFrame = (int)((n - 1) * g);
    }

    public void SetClipPosition(float fraction) { curFrame = (int)((frames.Length - 1) * Mathf.Clamp01(fraction)); }

    public void SetAnim(SPRITE_FRAME[] anim)
    {
        frames = anim ?? new SPRITE_FRAME[0];
        CalcLength();
    }

    public void SetAnim(SpriteFrameHolder[] anim)
    {
        frames = new SPRITE_FRAME[anim != null ? anim.Length : 0];
        for (int i = 0; i < frames.Length; ++i)
            frames[i] = anim[i].ToSpriteFrame();
        CalcLength();
    }

    public void AppendAnim(SPRITE_FRAME[] anim)
    {
        SPRITE_FRAME[] joined = new SPRITE_FRAME[frames.Length + (anim != null ? anim.Length : 0)];
        frames.CopyTo(joined, 0);
        if (anim != null)
            anim.CopyTo(joined, frames.Length);
        frames = joined;
        CalcLength();
    }

    public SPRITE_FRAME[] BuildUVAnim(Vector2 start, Vector2 cellSize, int columns, int rows, int cellCount)
    {
        SPRITE_FRAME[] built = new SPRITE_FRAME[Mathf.Max(0, cellCount)];
        int made = 0;
        for (int j = 0; j < rows && made < cellCount; ++j)
            for (int i = 0; i < columns && made < cellCount; ++i)
            {
                float x = start.x + cellSize.x * i, y = start.y - cellSize.y * j;
                SPRITE_FRAME f = new SPRITE_FRAME(0f);
                f.texRect = new Rect(x, y, (x + cellSize.x) - x, (y + cellSize.y) - y);
                built[made++] = f;
            }
        if (made < built.Length)
            Array.Resize(ref built, made);
        frames = built;
        CalcLength();
        return built;
    }

    public SPRITE_FRAME[] BuildWrappedUVAnim(Vector2 start, Vector2 cellSize, int cellCount)
    {
        SPRITE_FRAME[] built = new SPRITE_FRAME[Mathf.Max(0, cellCount)];
        float x = start.x, y = start.y;
        for (int k = 0; k < built.Length; ++k)
        {
            if (k > 0)
            {
                x += cellSize.x;
                if (x + cellSize.x > 1.01f)
                {
                    x = 0f;
                    y -= cellSize.y;
                }
            }
            SPRITE_FRAME f = new SPRITE_FRAME(0f);
            f.texRect = new Rect(x, y, (x + cellSize.x) - x, (y + cellSize.y) - y);
            built[k] = f;
        }
        frames = built;
        CalcLength();
        return built;
    }

    public SPRITE_FRAME[] BuildWrappedUVAnim(Vector2 start, Vector2 cellSize, int columns, int rows, int cellCount)
    {
        return BuildWrappedUVAnim(start, cellSize, cellCount);
    }

    public void CalcLength() { duration = 1f / framerate * frames.Length; }

    public float GetLength() { return duration; }

    public float GetDuration()
    {
        if (loopCycles < 0)
            return -1f;
        float d = pingPong ? duration * 2f : duration;
        return d + loopCycles * d;
    }

    public int GetFrameCount() { return frames.Length; }

    public int GetFramesDisplayed()
    {
        if (loopCycles == -1)
            return -1;
        int n = frames.Length + frames.Length * loopCycles;
        return pingPong ? n * 2 : n;
    }

    public int GetCurPosition() { return curFrame; }
}
