// Scrolls the texture of the object's material at a steady rate. The offset grows without bound
// (the texture's wrapping repeats it) and keeps growing while the renderer is off, so the scroll
// goes on where it would be when the renderer comes back.
using CorvaEngine;

public class TextureScroller : MonoBehaviour
{
    public string textureProperty = TextureFlipbook.kMainTextureProperty;
    public Renderer cachedRenderer;
    public Vector2 scrollSpeed = new Vector2(1f, 0f);
    public Vector2 offset = new Vector2(0f, 0f);

    Renderer OwnRenderer
    {
        get
        {
            if (cachedRenderer == null)
                cachedRenderer = GetComponent<Renderer>();
            return cachedRenderer;
        }
    }

    void Start()
    {
        Renderer own = OwnRenderer;
        Material material = own != null ? own.material : null;
        if (material == null || !material.HasProperty(textureProperty))
        {
            Debug.LogWarning("TextureScroller on " + gameObject.name + ": the material has no property \"" + textureProperty + "\"; it stops.", this);
            enabled = false;
        }
    }

    void Update()
    {
        offset += scrollSpeed * Time.deltaTime;
        Renderer own = OwnRenderer;
        if (own != null && own.enabled)
            own.material.SetTextureOffset(textureProperty, offset);
    }
}
