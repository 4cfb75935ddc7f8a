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

    void OnStateChanged()
    {
        ArcadeSceneController scene = ArcadeSceneController.Instance;
        if (scene != null && scene.IsAtHomeView())
        {
            StartCoroutine(Sweep());
            return;
        }
        StopAllCoroutines();
        Material material = SignMaterial();
        if (material != null)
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
        Color tint = new Color(0f, 0f, 0f, 0f);
        material.SetColor(TintProperty, tint);
        material.SetTextureOffset(TextureProperty, Vector2.zero);
        yield return new WaitForSeconds(delay);
        tint.a = 1.0f;
        material.SetColor(TintProperty, tint);
        for (float t = 0f; t < duration; t += Time.deltaTime)
        {
            material.SetTextureOffset(TextureProperty, new Vector2(OffsetAt(t, duration), 0f));
            yield return new WaitForEndOfFrame();
        }
    }
}
