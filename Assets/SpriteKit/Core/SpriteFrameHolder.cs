// A sprite frame as a reference object, for lists of frames that are stored and edited: a state's
// frames are written with its scene or prefab, so that a button a scene describes shows its face.
using System;
using CorvaEngine;

[Serializable]
public class SpriteFrameHolder
{
    public Rect texRect = new Rect(1f, 1f, 1f, 1f);
    public Vector2 sizeScale = new Vector2(0.5f, 0.5f);
    public Vector2 topLeftCorner = new Vector2(-1f, 1f);
    public Vector2 bottomRightCorner = new Vector2(1f, -1f);

    public SpriteFrameHolder() { }
    public SpriteFrameHolder(SpriteFrameHolder other) { CopyFrom(other); }
    public SpriteFrameHolder(SPRITE_FRAME frame) { CopyFrom(frame); }

    public void CopyFrom(SpriteFrameHolder other)
    {
        texRect = other.texRect;
        sizeScale = other.sizeScale;
        topLeftCorner = other.topLeftCorner;
        bottomRightCorner = other.bottomRightCorner;
    }

    public void CopyFrom(SPRITE_FRAME frame)
    {
        texRect = frame.texRect;
        sizeScale = frame.sizeScale;
        topLeftCorner = frame.topLeftCorner;
        bottomRightCorner = frame.bottomRightCorner;
    }

    public SPRITE_FRAME ToSpriteFrame() { return new SPRITE_FRAME(this); }
}
