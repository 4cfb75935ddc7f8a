// A colour over the whole screen, drawn in front of every other GUI, through which the scene fades
// in and out. A fully clear colour draws nothing, and the overlay then stays out of the GUI passes
// (disabled): a script in a pass is laid out each frame, which costs managed allocations even when
// it draws nothing, and the room sits idle under a clear overlay.
using CorvaEngine;

public class ScreenFadeOverlay : MonoBehaviour
{
    static ScreenFadeOverlay s_Instance;

    public GUIStyle style;
    public Texture2D texture;
    public Color color = new Color(0f, 0f, 0f, 0f);

    public static ScreenFadeOverlay Instance
    {
        get { return s_Instance; }
        set { s_Instance = value; }
    }

    public void Awake()
    {
        if (s_Instance != null && s_Instance != this)
        {
            Destroy(this);
            return;
        }
        s_Instance = this;
    }

    public void OnDestroy()
    {
        if (s_Instance == this)
            s_Instance = null;
    }

    public void Start()
    {
        color = Color.clear;
        texture = new Texture2D(1, 1);
        texture.SetPixel(0, 0, color);
        texture.Apply();
        style = new GUIStyle();
        style.normal.background = texture;
        enabled = Draws(color);
    }

    public static void SetColor(Color c)
    {
        if (s_Instance == null)
            return;
        s_Instance.color = c;
        if (s_Instance.texture == null)
            return;
        s_Instance.texture.SetPixel(0, 0, c);
        s_Instance.texture.Apply();
        // Only once started (the texture is made then): a disabled overlay would never start, and
        // its start clears the colour.
        s_Instance.enabled = Draws(c);
    }

    public static Color GetColor()
    {
        return s_Instance != null ? s_Instance.color : Color.clear;
    }

    // Only exactly clear counts as no overlay: any alpha, however small, is drawn.
    public static bool Draws(Color c)
    {
        return c != Color.clear;
    }

    // The overlay's rectangle: ten points beyond the screen on every side. The screen is measured as
    // held upright; held landscape its width is the longer side, so both sides take the longer of
    // the two (the upright measures alone left the right part of a landscape screen unfaded).
    public static Rect OverlayRect()
    {
        float side = Mathf.Max(GameUtils.GetScreenWidth(), GameUtils.GetScreenHeight());
        return new Rect(-10f, -10f, side + 20f, side + 20f);
    }

    public void OnGUI()
    {
        if (!Draws(color) || style == null)
            return;
        GUI.depth = -1000;
        GUI.Label(OverlayRect(), texture, style);
    }
}
