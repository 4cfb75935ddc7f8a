// The settings of a sprite as its edit-time watch last saw them, so that a setting changed
// directly in the fields outside play mode is applied through the operations that keep the quad,
// the batching manager and the hidden state in step. Play mode never uses it.
using CorvaEngine;

public class SpriteRootSnapshot
{
    public SpriteBatcher manager;
    public Camera renderCamera;
    public bool managed;
    public int drawLayer;
    public int plane;
    public int winding;
    public float width;
    public float height;
    public Vector2 bleedPixels;
    public int anchor;
    public Vector3 offset;
    public Color color;
    public bool pixelPerfect;
    public bool autoResize;
    public bool hideAtStart;

    public virtual void DrawLayerChanged(SpriteRoot sprite)
    {
        if (!sprite.managed)
            sprite.drawLayer = 0;
        else
            sprite.SetDrawLayer(sprite.drawLayer);
    }

    public virtual void ManagerChanged(SpriteRoot sprite)
    {
        if (!sprite.managed)
        {
            sprite.manager = null;
            return;
        }
        if (manager != null)
            manager.RemoveSprite(sprite);
        if (sprite.manager != null)
            sprite.manager.AddSprite(sprite);
    }

    public virtual void ManagedChanged(SpriteRoot sprite)
    {
        sprite.managed = managed;
        sprite.Managed = !managed;
    }

    public virtual bool ApplyChanges(SpriteRoot sprite)
    {
        if (sprite.managed != managed)
        {
            ManagedChanged(sprite);
            return true;
        }
        if (sprite.manager != manager)
        {
            ManagerChanged(sprite);
            return true;
        }
        if (sprite.drawLayer != drawLayer)
        {
            DrawLayerChanged(sprite);
            return true;
        }
        if ((int)sprite.plane != plane || (int)sprite.winding != winding || sprite.width != width || sprite.height != height ||
            sprite.bleedPixels != bleedPixels || (int)sprite.anchor != anchor || sprite.offset != offset ||
            sprite.color.r != color.r || sprite.color.g != color.g || sprite.color.b != color.b || sprite.color.a != color.a ||
            sprite.pixelPerfect != pixelPerfect || sprite.autoResize != autoResize || sprite.renderCamera != renderCamera)
            return true;
        if (sprite.hideAtStart != hideAtStart)
        {
            sprite.Hide(sprite.hideAtStart);
            return true;
        }
        return false;
    }

    public virtual void Validate(SpriteRoot sprite)
    {
        if (sprite.pixelPerfect)
            sprite.autoResize = true;
    }

    public virtual void Capture(SpriteRoot sprite)
    {
        manager = sprite.manager;
        renderCamera = sprite.renderCamera;
        managed = sprite.managed;
        drawLayer = sprite.drawLayer;
        plane = (int)sprite.plane;
        winding = (int)sprite.winding;
        width = sprite.width;
        height = sprite.height;
        bleedPixels = sprite.bleedPixels;
        anchor = (int)sprite.anchor;
        offset = sprite.offset;
        color = sprite.color;
        pixelPerfect = sprite.pixelPerfect;
        autoResize = sprite.autoResize;
        hideAtStart = sprite.hideAtStart;
    }
}
