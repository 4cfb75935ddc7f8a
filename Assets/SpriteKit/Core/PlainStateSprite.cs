// The kit's general-purpose state sprite: a state sprite with its own list of state animations
// (the fill bar's and slider's empty parts, the text field's caret).
public class PlainStateSprite : StateSpriteBase
{
    public StateSpriteAnim[] states;

    public override StateSpriteAnim[] States { get { return states; } set { states = value; } }

    public override void Awake()
    {
        if (states == null)
            states = new StateSpriteAnim[0];
        base.Awake();
        InitQuad();
    }
}
