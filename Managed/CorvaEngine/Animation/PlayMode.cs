// Which other animations a newly played one stops: those of its layer, or all.
namespace CorvaEngine
{
    public enum PlayMode
    {
        StopSameLayer = 0,
        StopAll = 4,
    }
}
