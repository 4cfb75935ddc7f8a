// The engine's managed exception: engine errors reach scripts as this type.
using System;

namespace CorvaEngine
{
    public class CorvaException : Exception
    {
        public CorvaException() : base() {}
        public CorvaException(string message) : base(message) {}
    }
}
