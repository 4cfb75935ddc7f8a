// A frame animation whose frames are the cells of a grid on the sprite's texture, given in texels.
using System;
using CorvaEngine;

[Serializable]
public class PixelGridAnimation : FrameAnimation
{
    // The first cell's reference texel: column, and row counted from the top of the texture.
    public Vector2 pixelStart;
    public Vector2 cellPixelSize;
    public int columns;
    public int rows;
    public int cellCount;

    public PixelGridAnimation() { }

    public PixelGridAnimation(PixelGridAnimation other) : base(other)
    {
        pixelStart = other.pixelStart;
        cellPixelSize = other.cellPixelSize;
        columns = other.columns;
        rows = other.rows;
        cellCount = other.cellCount;
    }

    public override FrameAnimation Clone() { return new PixelGridAnimation(this); }

    public void BuildFrames(SpriteRoot sprite)
    {
        if (cellCount < 1)
            return;
        Vector2 start = sprite.PixelCoordToUVCoord(pixelStart);
        Vector2 cell = sprite.PixelSpaceToUVSpace(cellPixelSize);
        BuildUVAnim(start, cell, columns, rows, cellCount);
    }
}
