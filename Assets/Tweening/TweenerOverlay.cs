// The full-screen fade overlay: one GUI texture over the whole picture, created invisible and
// faded by the overlay fades.
using CorvaEngine;

public partial class Tweener
{
    const string kOverlayName = "TweenFadeOverlay";

    public static Texture2D MakeOverlayTexture(Color colour)
    {
        int width = Screen.width, height = Screen.height;
        if (width <= 0 || height <= 0)
        {
            Debug.LogError("Tweener: no overlay texture for a screen of " + width + " x " + height + " pixels");
            return null;
        }
        Texture2D texture = new Texture2D(width, height, TextureFormat.ARGB32, false);
        Color[] pixels = new Color[width * height];
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = colour;
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }

    public static GameObject CreateOverlay()
    {
        if (fadeOverlay)
            return null;
        return CreateOverlay(MakeOverlayTexture(Color.black), TweenDefaults.overlayDepth);
    }

    public static GameObject CreateOverlay(Texture texture)
    {
        return CreateOverlay(texture, TweenDefaults.overlayDepth);
    }

    public static GameObject CreateOverlay(Texture texture, int depth)
    {
        if (fadeOverlay)
            return null;
        fadeOverlay = new GameObject(kOverlayName);
        fadeOverlay.transform.position = new Vector3(0.5f, 0.5f, depth);
        GUITexture element = (GUITexture)fadeOverlay.AddComponent("GUITexture");
        element.texture = texture;
        element.color = new Color(0.5f, 0.5f, 0.5f, 0f);
        return fadeOverlay;
    }

    public static void SetOverlayDepth(int depth)
    {
        if (!fadeOverlay)
            return;
        Vector3 position = fadeOverlay.transform.position;
        fadeOverlay.transform.position = new Vector3(position.x, position.y, depth);
    }

    public static void SetOverlayTexture(Texture texture)
    {
        if (fadeOverlay)
            fadeOverlay.guiTexture.texture = texture;
    }

    public static void RemoveOverlay()
    {
        if (fadeOverlay)
            Destroy(fadeOverlay);
    }
}
