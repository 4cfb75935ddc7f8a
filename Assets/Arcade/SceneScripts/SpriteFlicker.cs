// Makes a sprite, or without one a text sprite, flicker: at random intervals its colour drops by
// a random amount (the alpha only, or the red, green and blue) and comes back at the rate of the
// full drop per second.
using CorvaEngine;

public class SpriteFlicker : MonoBehaviour
{
    public SpriteRoot sprite;
    public SpriteText text;
    public float dimMin = 0.25f;
    public float dimMax = 0.5f;
    public float waitMin = 0.1f;
    public float waitMax = 0.35f;
    public bool dimAlpha = true;
    public Color baseColour = new Color(1f, 1f, 1f, 1f);
    public Color dimColour = new Color(1f, 1f, 1f, 1f);
    public float dim;
    public float recovery;
    public float waitLeft;

    void Start()
    {
        sprite = GetComponent<SpriteRoot>();
        text = GetComponent<SpriteText>();
        if (sprite == null && text == null)
            Debug.LogWarning("SpriteFlicker on " + gameObject.name + " finds neither a sprite nor a text to flicker.");
        else
            baseColour = sprite != null ? sprite.color : text.color;
        NewFlicker();
    }

    public void NewFlicker()
    {
        dim = Random.Range(dimMin, dimMax);
        recovery = 0f;
        dimColour = baseColour;
        if (dimAlpha)
            dimColour.a -= dim;
        else
        {
            dimColour.r -= dim;
            dimColour.g -= dim;
            dimColour.b -= dim;
        }
        waitLeft = Random.Range(waitMin, waitMax);
    }

    void Update()
    {
        float dt = Time.deltaTime;
        if (waitLeft >= 0f)
            waitLeft -= dt;
        else
            NewFlicker();
        recovery = Mathf.Min(recovery + dt, 1f);
        Color colour = Color.Lerp(dimColour, baseColour, recovery);
        if (sprite != null)
            sprite.SetColor(colour);
        else if (text != null)
            text.SetColor(colour);
    }
}
