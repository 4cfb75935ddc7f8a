// Interim: a character of generated text.
namespace CorvaEngine
{
    public struct UICharInfo
    {
    }
}
