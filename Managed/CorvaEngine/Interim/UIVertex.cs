// Interim: a vertex of generated text.
namespace CorvaEngine
{
    public struct UIVertex
    {
    }
}
