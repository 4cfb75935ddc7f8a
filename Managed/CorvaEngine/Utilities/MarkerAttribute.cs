// An attribute that carries nothing: its presence on a declaration is all it says.
using System;

namespace CorvaEngine
{
    public class MarkerAttribute : Attribute
    {
        public MarkerAttribute() {}
    }
}
