// Interim: an alpha key of a gradient.
namespace CorvaEngine
{
    public struct GradientAlphaKey
    {
    }
}
