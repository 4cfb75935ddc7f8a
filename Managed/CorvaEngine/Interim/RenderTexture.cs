// Interim: a texture that cameras render into, known by type only.
namespace CorvaEngine
{
    public class RenderTexture : Texture
    {
    }
}
