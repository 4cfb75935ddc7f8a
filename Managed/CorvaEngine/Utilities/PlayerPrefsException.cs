// Raised when the preference store refuses a write.
using System;

namespace CorvaEngine
{
    public sealed class PlayerPrefsException : Exception
    {
        public PlayerPrefsException(string error) : base(error)
        {
        }
    }
}
