// A handle-shaped class whose first declared field does not follow the object header: the runtime
// lays reference fields out first, so the record lands after the reference.
namespace CorvaEngine
{
    public class OffsetRecordProbe
    {
        public long record;
        public object laidOutFirst;
    }
}
