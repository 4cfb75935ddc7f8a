// The sessions' screen texture: one square RGB24 texture without mipmaps, clamped, filtered bilinearly
// on the early device generations and by the nearest texel otherwise, the main texture of the screen's
// material; the screen mesh's texture coordinates cloned and scaled to the machine's picture in its
// corner of the texture (mirrored left to right where the picture is stored so), then set back.
using CorvaEngine;

public partial class EmuGameBase
{
    protected Texture2D MakeScreenTexture(int size, float uScale, float vScale, bool mirrored)
    {
        Texture2D texture = new Texture2D(size, size, TextureFormat.RGB24, false);
        if (texture == null)
            return null;
        texture.wrapMode = 1;
        texture.filterMode = GameUtils.IsEarlyDeviceGeneration() ? 1 : 0;
        Renderer screen = GetComponent<Renderer>();
        if (screen != null)
            screen.material.mainTexture = texture;
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter != null && filter.mesh != null)
        {
            Mesh mesh = filter.mesh;
            Vector2[] uv = mesh.uv;
            for (int k = 0; k < uv.Length; ++k)
                uv[k] = new Vector2((mirrored ? 1f - uv[k].x : uv[k].x) * uScale, uv[k].y * vScale);
            mesh.uv = uv;
        }
        return texture;
    }
}
