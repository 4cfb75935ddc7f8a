// Several grid animations played one after another as one animation, with its own loops,
// ping-pong and end action.
using System;
using CorvaEngine;

[Serializable]
public class CompositeAnimation
{
    public string name;
    public PixelGridAnimation[] parts = new PixelGridAnimation[0];
    public int loopCycles;
    public bool pingPong;
    public float framerate = 15f;
    public FrameAnimation.END_ACTION onAnimEnd;
    protected int curPart;
    protected int stepDir = 1;
    protected int cyclesDone;
    protected float length;
    protected bool lastStepResult;
    protected int loopCounter;
    protected int frameCounter = -1;

    public CompositeAnimation() { }

    public CompositeAnimation(CompositeAnimation other)
    {
        name = other.name;
        loopCycles = other.loopCycles;
        pingPong = other.pingPong;
        framerate = other.framerate;
        onAnimEnd = other.onAnimEnd;
        curPart = other.curPart;
        stepDir = other.stepDir;
        cyclesDone = other.cyclesDone;
        length = other.length;
        parts = new PixelGridAnimation[other.parts.Length];
        for (int i = 0; i < parts.Length; ++i)
            parts[i] = (PixelGridAnimation)other.parts[i].Clone();
        CalcLength();
    }

    public CompositeAnimation Clone() { return new CompositeAnimation(this); }

    public PixelGridAnimation GetCurrentAnim() { return parts[curPart]; }
    public int CurPart { get { return curPart; } set { curPart = value; } }
    public int StepDirection { get { return stepDir; } set { stepDir = value; } }
    public int FrameCounter { get { return frameCounter; } }
    public float GetLength() { return length; }

    public void BuildFrames(SpriteRoot sprite)
    {
        for (int i = 0; i < parts.Length; ++i)
            parts[i].BuildFrames(sprite);
    }

    public bool GetNextFrame(ref SPRITE_FRAME nextFrame)
    {
        int n = parts.Length;
        if (n < 1)
            return false;
        lastStepResult = parts[curPart].GetNextFrame(ref nextFrame);
        if (lastStepResult)
        {
            frameCounter += stepDir;
            return true;
        }
        int next = curPart + stepDir;
        if (next >= 0 && next < n)
        {
            curPart = next;
            parts[curPart].Reset();
            if (stepDir < 0)
            {
                parts[curPart].PlayInReverse();
                parts[curPart].GetNextFrame(ref nextFrame);
            }
        }
        else if (stepDir > 0 && pingPong)
        {
            stepDir = -1;
            curPart = Mathf.Clamp(curPart - 1, 0, n - 1);
            parts[curPart].Reset();
            parts[curPart].PlayInReverse();
            parts[curPart].GetNextFrame(ref nextFrame);
        }
        else
        {
            if (loopCycles != -1 && loopCycles < cyclesDone + 1)
                return false;
            ++cyclesDone;
            if (pingPong)
            {
                stepDir = -stepDir;
                curPart = Mathf.Clamp(curPart + stepDir, 0, n - 1);
                parts[curPart].Reset();
                if (stepDir < 0)
                    parts[curPart].PlayInReverse();
                parts[curPart].GetNextFrame(ref nextFrame);
            }
            else
            {
                curPart = 0;
                frameCounter = -1;
                parts[0].Reset();
            }
        }
        frameCounter += stepDir;
        parts[curPart].GetNextFrame(ref nextFrame);
        return true;
    }

    public SPRITE_FRAME GetCurrentFrame() { return parts.Length > 0 ? parts[curPart].GetCurrentFrame() : new SPRITE_FRAME(0f); }

    public void AppendPart(PixelGridAnimation part)
    {
        PixelGridAnimation[] joined = new PixelGridAnimation[parts.Length + 1];
        parts.CopyTo(joined, 0);
        joined[parts.Length] = part;
        parts = joined;
        CalcLength();
    }

    public void AppendFrames(int part, SPRITE_FRAME[] frames)
    {
        if (part < 0 || part >= parts.Length)
            return;
        parts[part].AppendAnim(frames);
        CalcLength();
    }

    public void SetFrames(int part, SPRITE_FRAME[] frames)
    {
        if (part < 0 || part >= parts.Length)
            return;
        parts[part].SetAnim(frames);
        CalcLength();
    }

    public void Reset()
    {
        curPart = 0;
        stepDir = 1;
        cyclesDone = 0;
        frameCounter = -1;
        for (int i = 0; i < parts.Length; ++i)
            parts[i].Reset();
    }

    public void PlayInReverse()
    {
        for (int i = 0; i < parts.Length; ++i)
            parts[i].PlayInReverse();
        stepDir = -1;
        frameCounter = GetFramesDisplayed() - 1;
        curPart = parts.Length - 1;
    }

    public void CalcLength()
    {
        if (loopCycles < 0)
        {
            length = -1f;
            return;
        }
        float sum = 0f;
        for (int i = 0; i < parts.Length; ++i)
            sum += parts[i].GetDuration();
        if (pingPong)
            sum *= 2f;
        length = sum + loopCycles * sum;
    }

    public int GetFramesDisplayed()
    {
        int sum = 0;
        for (int i = 0; i < parts.Length; ++i)
            sum += parts[i].GetFramesDisplayed();
        return sum;
    }
}
