// The renderer that draws the mesh of its game object's mesh filter; everything scripts use of it
// is the renderer base's.
namespace CorvaEngine
{
    public class MeshRenderer : Renderer
    {
    }
}
