// Orders a batcher's slots by draw layer.
using System.Collections.Generic;

public class SlotLayerComparer : IComparer<BatchedSpriteQuad>
{
    public virtual int Compare(BatchedSpriteQuad a, BatchedSpriteQuad b)
    {
        if (a.drawLayer > b.drawLayer)
            return 1;
        return a.drawLayer < b.drawLayer ? -1 : 0;
    }
}
