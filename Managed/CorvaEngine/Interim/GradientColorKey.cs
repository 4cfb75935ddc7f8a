// Interim: a colour key of a gradient.
namespace CorvaEngine
{
    public struct GradientColorKey
    {
    }
}
