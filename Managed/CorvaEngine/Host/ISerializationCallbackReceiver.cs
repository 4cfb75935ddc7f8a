// Scripts that take part in their own serialization: told before their fields are written and
// after they are read.
namespace CorvaEngine
{
    public interface ISerializationCallbackReceiver
    {
        void OnBeforeSerialize();
        void OnAfterDeserialize();
    }
}
