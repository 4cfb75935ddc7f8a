// The sessions' screen texture: one square RGB24 texture without mipmaps, clamped, filtered bilinearly
// on the early device generations and by the nearest texel otherwise (the layer textures of the
// sessions that have layers alike), the main texture of the screen's material; the screen mesh's
// texture coordinates cloned and scaled to the machine's picture in its corner of the texture
// (mirrored left to right where the picture is stored so), then set back.
using CorvaEngine;

public partial class EmuGameBase
{
    // A square texture of the sessions' kind: no mipmaps, clamped, filtered as the device generation wants.
    protected static Texture2D MakeTexture(int size, TextureFormat format)
    {
        Texture2D texture = new Texture2D(size, size, format, false);
        if (texture == null)
            return null;
        texture.wrapMode = 1;
        texture.filterMode = GameUtils.IsEarlyDeviceGeneration() ? 1 : 0;
        return texture;
    }

    // The screen mesh's texture coordinates cloned and scaled (u mirrored first where asked); the mesh
    // is left alone where the picture fills the texture as it is.
    protected void ScaleScreenUv(float uScale, float vScale, bool mirrored)
    {
        if (uScale == 1f && vScale == 1f && !mirrored)
            return;
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter == null || filter.mesh == null)
            return;
        Mesh mesh = filter.mesh;
        Vector2[] uv = mesh.uv;
        for (int k = 0; k < uv.Length; ++k)
            uv[k] = new Vector2((mirrored ? 1f - uv[k].x : uv[k].x) * uScale, uv[k].y * vScale);
        mesh.uv = uv;
    }

    protected Texture2D MakeScreenTexture(int size, float uScale, float vScale, bool mirrored)
    {
        Texture2D texture = MakeTexture(size, TextureFormat.RGB24);
        if (texture == null)
            return null;
        Renderer screen = GetComponent<Renderer>();
        if (screen != null)
            screen.material.mainTexture = texture;
        ScaleScreenUv(uScale, vScale, mirrored);
        return texture;
    }

    // The session's one screen texture, the machine renders into.
    protected Texture2D m_ScreenTexture;
    int m_ScreenTextureSize;

    public Texture2D screenTexture
    {
        get { return m_ScreenTexture; }
    }

    // The screen texture made and shown, or the error that names the game.
    protected bool SetupScreen(string game, int size, float uScale, float vScale, bool mirrored)
    {
        m_ScreenTexture = MakeScreenTexture(size, uScale, vScale, mirrored);
        m_ScreenTextureSize = size;
        if (m_ScreenTexture == null)
            Debug.LogError(game + ": the screen texture could not be made");
        return m_ScreenTexture != null;
    }

    // The wide cabinets' bezel art, four columns of a top and a bottom vertex: on a 16:9 screen the
    // outer parts keep their width w, the middle takes the rest of the screen's width 2h.
    const float kBezelLeftPart = 0.232421875f;
    const float kBezelRightEdge = 0.7685546875f;
    static readonly int[] kBezelTriangles = { 0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 7 };

    public static void StretchBezelArt(Mesh mesh, float h)
    {
        Vector3[] vertices = mesh.vertices;
        Vector2[] uv = mesh.uv;
        if (vertices.Length == 0 || uv.Length == 0)
            return;
        float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
        foreach (Vector3 v in vertices)
        {
            minX = System.Math.Min(minX, v.x);
            maxX = System.Math.Max(maxX, v.x);
            minY = System.Math.Min(minY, v.y);
            maxY = System.Math.Max(maxY, v.y);
        }
        float minU = uv[0].x, maxU = minU, minV = uv[0].y, maxV = minV;
        foreach (Vector2 t in uv)
        {
            minU = System.Math.Min(minU, t.x);
            maxU = System.Math.Max(maxU, t.x);
            minV = System.Math.Min(minV, t.y);
            maxV = System.Math.Max(maxV, t.y);
        }
        float w = maxX - minX;
        float[] xs = { -h, -h + kBezelLeftPart * w, -h + 2f * h - (w - kBezelRightEdge * w), h };
        float du = maxU - minU;
        float[] us = { minU, minU + kBezelLeftPart * du, minU + kBezelRightEdge * du, maxU };
        Vector3[] newVertices = new Vector3[8];
        Vector2[] newUv = new Vector2[8];
        for (int c = 0; c < 4; ++c)
        {
            newVertices[2 * c] = new Vector3(xs[c], maxY, 0f);
            newVertices[2 * c + 1] = new Vector3(xs[c], minY, 0f);
            newUv[2 * c] = new Vector2(us[c], maxV);
            newUv[2 * c + 1] = new Vector2(us[c], minV);
        }
        mesh.triangles = new int[0];
        mesh.vertices = newVertices;
        mesh.uv = newUv;
        mesh.triangles = kBezelTriangles;
    }
}
