// Interim: the base of the renderer components, known by type only.
namespace CorvaEngine
{
    public class Renderer : Component
    {
    }
}
