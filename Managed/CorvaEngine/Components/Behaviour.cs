// A component with an enabled flag; disabled behaviours get no updates from their managers.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Behaviour : Component
    {
        public Behaviour()
        {
        }

        public extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
