// Interim: the text layout generator, known by type only.
namespace CorvaEngine
{
    public sealed class TextGenerator
    {
    }
}
