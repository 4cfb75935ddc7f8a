// One frame of a sprite as a value: the part of the texture it shows and where the quad sits
// around the sprite's origin, in units of the scaled width and height.
using CorvaEngine;

public struct SPRITE_FRAME
{
    // A rectangle starting at (1, 1) marks a frame that has no texture rectangle yet.
    public Rect texRect;
    public Vector2 sizeScale;
    public Vector2 topLeftCorner;
    public Vector2 bottomRightCorner;

    // A value type cannot have a constructor without arguments: the argument only selects this one.
    public SPRITE_FRAME(float unused)
    {
        texRect = new Rect(1f, 1f, 1f, 1f);
        sizeScale = new Vector2(0.5f, 0.5f);
        topLeftCorner = new Vector2(-1f, 1f);
        bottomRightCorner = new Vector2(1f, -1f);
    }

    public SPRITE_FRAME(SpriteFrameHolder holder)
    {
        texRect = holder.texRect;
        sizeScale = holder.sizeScale;
        topLeftCorner = holder.topLeftCorner;
        bottomRightCorner = holder.bottomRightCorner;
    }
}
