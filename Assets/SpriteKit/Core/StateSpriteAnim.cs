// One state's frame animation as the designer edits it: the frames' source images (by id, or by
// path in the older form), their frame records, and how the animation plays and ends.
using System;

[Serializable]
public class StateSpriteAnim
{
    public const float kDefaultFramerate = 15f;

    public string name;
    public string[] frameSources = new string[0];
    public string[] frameSourceIds = new string[0];
    public SpriteFrameHolder[] frames;
    public int loopCycles;
    public bool loopReverse;
    public float framerate = kDefaultFramerate;
    public int endMode;

    public StateSpriteAnim()
    {
        framerate = kDefaultFramerate;
        EnsureFrames();
    }

    public StateSpriteAnim(string name)
    {
        this.name = name;
        framerate = kDefaultFramerate;
        EnsureFrames();
    }

    public void EnsureFrames()
    {
        if (frameSources == null)
            frameSources = new string[0];
        if (frameSourceIds == null)
            frameSourceIds = new string[0];
        if (frames == null || frames.Length != frameSourceIds.Length)
        {
            frames = new SpriteFrameHolder[Math.Max(frameSourceIds.Length, frameSources.Length)];
            for (int i = 0; i < frames.Length; ++i)
                frames[i] = new SpriteFrameHolder();
        }
    }

    public void Copy(StateSpriteAnim source)
    {
        name = source.name;
        loopCycles = source.loopCycles;
        loopReverse = source.loopReverse;
        framerate = source.framerate;
        endMode = source.endMode;
        frameSources = source.frameSources == null ? new string[0] : (string[])source.frameSources.Clone();
        frameSourceIds = source.frameSourceIds == null ? new string[0] : (string[])source.frameSourceIds.Clone();
        int count = source.frames == null ? 0 : source.frames.Length;
        frames = new SpriteFrameHolder[count];
        for (int i = 0; i < count; ++i)
            frames[i] = source.frames[i] == null ? new SpriteFrameHolder() : new SpriteFrameHolder(source.frames[i]);
    }
}
