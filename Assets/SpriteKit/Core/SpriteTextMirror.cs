// The edit-time copy of a sprite text's settings: outside play mode the text compares itself with
// it to see what an editing tool changed in its fields.
using CorvaEngine;

public class SpriteTextMirror
{
    public string text;
    public TextAsset fontAsset;
    public Camera renderCamera;
    public float offsetZ;
    public float characterSize;
    public float characterSpacing;
    public float lineSpacing;
    public int anchor;
    public int alignment;
    public int tabSize;
    public Color color;
    public float maxWidth;
    public bool maxWidthInPixels;
    public bool pixelPerfect;
    public bool hideAtStart;

    public virtual bool DidChange(SpriteText s)
    {
        if (text != s.text || fontAsset != s.fontAsset)
            return true;
        if (offsetZ != s.offsetZ || characterSize != s.characterSize || characterSpacing != s.characterSpacing || lineSpacing != s.lineSpacing)
            return true;
        if (anchor != (int)s.anchor || alignment != (int)s.alignment || tabSize != s.tabSize)
            return true;
        if (color.r != s.color.r || color.g != s.color.g || color.b != s.color.b || color.a != s.color.a)
            return true;
        if (maxWidth != s.maxWidth || maxWidthInPixels != s.maxWidthInPixels)
            return true;
        if (pixelPerfect != s.pixelPerfect || renderCamera != s.renderCamera)
        {
            s.UseCamera(s.renderCamera);
            return true;
        }
        if (hideAtStart != s.hideAtStart)
        {
            s.Hide(s.hideAtStart);
            return true;
        }
        return false;
    }

    public virtual bool Validate(SpriteText s) { return true; }

    public virtual void Mirror(SpriteText s)
    {
        text = s.text;
        fontAsset = s.fontAsset;
        renderCamera = s.renderCamera;
        offsetZ = s.offsetZ;
        characterSize = s.characterSize;
        characterSpacing = s.characterSpacing;
        lineSpacing = s.lineSpacing;
        anchor = (int)s.anchor;
        alignment = (int)s.alignment;
        tabSize = s.tabSize;
        color = s.color;
        maxWidth = s.maxWidth;
        maxWidthInPixels = s.maxWidthInPixels;
        pixelPerfect = s.pixelPerfect;
        hideAtStart = s.hideAtStart;
    }
}
