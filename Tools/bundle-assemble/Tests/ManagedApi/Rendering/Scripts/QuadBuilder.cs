// Builds a quad from C# and gives it to its object's mesh filter in place of the scene's cube,
// logs where the camera puts the quad's centre on the screen, fills a 2 x 2 texture, encodes it to
// PNG, loads that into a second texture and logs the second one's own PNG for the test to decode;
// on the fourth update it textures the quad with the loaded texture through its renderer's
// material, which needs the renderer and material calls (logged as not registered until then).
using System;
using System.Text;
using CorvaEngine;

public class QuadBuilder : MonoBehaviour
{
    // The quad in the object's space: 2 wide, 1 high, centred on (0.5, 0.25, 0), facing the camera
    // (normal -z); texture coordinates from (0, 0) at its lower left to (1, 1) at its upper right.
    static readonly Vector3 kCentre = new Vector3(0.5f, 0.25f, 0);
    const float kHalfWidth = 1, kHalfHeight = 0.5f;

    // Row 0 is the bottom row: red, green; then blue, white. Each channel is 0 or 1, exact as a byte.
    static readonly Color[] kTexels = { new Color(1, 0, 0, 1), new Color(0, 1, 0, 1), new Color(0, 0, 1, 1), new Color(1, 1, 1, 1) };

    Texture2D loaded;
    int updates;

    void Start()
    {
        Mesh quad = new Mesh();
        quad.name = "Script quad";
        quad.vertices = new[] {
            kCentre + new Vector3(-kHalfWidth, -kHalfHeight, 0), kCentre + new Vector3(kHalfWidth, -kHalfHeight, 0),
            kCentre + new Vector3(kHalfWidth, kHalfHeight, 0), kCentre + new Vector3(-kHalfWidth, kHalfHeight, 0),
        };
        Vector3 facing = new Vector3(0, 0, -1);
        quad.normals = new[] { facing, facing, facing, facing };
        quad.uv = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
        quad.triangles = new[] { 0, 2, 1, 0, 3, 2 };
        quad.RecalculateBounds();
        GetComponent<MeshFilter>().sharedMesh = quad;

        Camera camera = GameObject.Find("Main Camera").GetComponent<Camera>();
        Vector3 screen = camera.WorldToScreenPoint(transform.position + kCentre);
        Debug.Log("Rendering.Centre: " + Text(screen.x) + " " + Text(screen.y) + " " + Text(screen.z));

        Texture2D filled = new Texture2D(2, 2, TextureFormat.ARGB32, false);
        for (int i = 0; i < kTexels.Length; ++i)
            filled.SetPixel(i % 2, i / 2, kTexels[i]);
        filled.Apply();
        byte[] png = filled.EncodeToPNG();
        loaded = new Texture2D(4, 4);
        bool read = loaded.LoadImage(png);
        Debug.Log("Rendering.Texture: loaded " + read + " " + loaded.width + "x" + loaded.height + " " + Hex(loaded.EncodeToPNG()));
    }

    void Update()
    {
        if (++updates == 4)
            Debug.Log("Rendering.Textured: " + TextureTheQuad());
    }

    // The renderer's and material's calls may still be unregistered: made in a method of its own,
    // so that the missing call surfaces here and not when Update is compiled.
    string TextureTheQuad()
    {
        try
        {
            SetMainTexture();
            return "set";
        }
        catch (MissingMethodException)
        {
            return "not registered";
        }
    }

    void SetMainTexture()
    {
        // One texel per quarter of the quad, without blending between them.
        loaded.filterMode = 0;
        loaded.wrapMode = 1;
        renderer.material.mainTexture = loaded;
    }

    static string Text(float value)
    {
        return value.ToString("R", System.Globalization.CultureInfo.InvariantCulture);
    }

    static string Hex(byte[] bytes)
    {
        StringBuilder text = new StringBuilder(bytes.Length * 2);
        foreach (byte b in bytes)
            text.Append(b.ToString("x2"));
        return text.ToString();
    }
}
