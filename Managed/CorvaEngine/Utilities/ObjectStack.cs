// A last-in, first-out stack of object references, on the class library's own stack; the GUI and
// its layout keep their nesting in these.
using System.Collections;

namespace CorvaEngine
{
    public class ObjectStack : Stack
    {
        public ObjectStack() : base() { }
    }
}
