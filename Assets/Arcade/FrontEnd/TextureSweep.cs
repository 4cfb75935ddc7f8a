// The light that sweeps across the room's sign each time the scene comes back to its home view:
// after a pause it shows, then runs from the left edge across to the right within its duration.
using System.Collections;
using CorvaEngine;

public class TextureSweep : MonoBehaviour
{
    public const string TintProperty = "_Color";
    public const string TextureProperty = "_MainTex";
    public static readonly Vector2 RestOffset = new Vector2(-0.5f, 0f);

    public float delay = 2.0f;
    public float duration = 1.0f;
    // What was last given to the sign's material.
    public Color tint = new Color(0f, 0f, 0f, 0f);
    public Vector2 offset = RestOffset;

    // One yield object for every frame of the sweep (it carries no state), so that it allocates nothing.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();

    public void OnEnable()
    {
        ArcadeSceneController.StateChanged += OnStateChanged;
    }

    public void OnDisable()
    {
        ArcadeSceneController.StateChanged -= OnStateChanged;
    }

    Material SignMaterial()
    {
        return renderer != null ? renderer.material : null;
    }

    void Apply(Material material, Color c, Vector2 o)
    {
        tint = c;
        offset = o;
        material.SetColor(TintProperty, c);
        material.SetTextureOffset(TextureProperty, o);
    }

    public void OnStateChanged()
    {
        ArcadeSceneController scene = ArcadeSceneController.Instance;
        if (scene != null && scene.IsAtHomeView())
        {
            StartCoroutine(Sweep());
            return;
        }
        StopAllCoroutines();
        Material material = SignMaterial();
        if (material == null)
            return;
        offset = RestOffset;
        material.SetTextureOffset(TextureProperty, RestOffset);
    }

    // The sweep's offset t seconds in.
    public static float OffsetAt(float t, float duration)
    {
        return 2.0f * (t / duration) - 0.5f;
    }

    public IEnumerator Sweep()
    {
        Material material = SignMaterial();
        if (material == null)
            yield break;
        Color c = Color.clear;
        Apply(material, c, Vector2.zero);
        yield return new WaitForSeconds(delay);
        c.a = 1.0f;
        Apply(material, c, Vector2.zero);
        for (float t = 0f; t < duration; t += Time.deltaTime)
        {
            Apply(material, c, new Vector2(OffsetAt(t, duration), 0f));
            yield return s_EndOfFrame;
        }
    }
}
