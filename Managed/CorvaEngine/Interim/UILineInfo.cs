// Interim: a line of generated text.
namespace CorvaEngine
{
    public struct UILineInfo
    {
    }
}
