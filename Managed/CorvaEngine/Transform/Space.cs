// Which axes a relative move or turn is measured along: the world's, or the transform's own.
namespace CorvaEngine
{
    public enum Space
    {
        World = 0,
        Self = 1,
    }
}
