// When a queued animation starts: after the others have finished, or at once.
namespace CorvaEngine
{
    public enum QueueMode
    {
        CompleteOthers = 0,
        PlayNow = 2,
    }
}
