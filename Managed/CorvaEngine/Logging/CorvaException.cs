// The engine's managed exception: engine errors reach scripts as this type, from internal calls
// and from managed code alike.
using System;
using System.Runtime.Serialization;

namespace CorvaEngine
{
    [Serializable]
    public class CorvaException : Exception
    {
        // E_POINTER, which the engine's errors carry as their HResult.
        const int EnginePointerResult = unchecked((int)0x80004003);

        public CorvaException() : base("An engine error occurred.")
        {
            HResult = EnginePointerResult;
        }

        public CorvaException(string message) : base(message)
        {
            HResult = EnginePointerResult;
        }

        public CorvaException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = EnginePointerResult;
        }

        // Deserialised exceptions keep the HResult they were saved with.
        protected CorvaException(SerializationInfo info, StreamingContext context) : base(info, context) {}
    }
}
