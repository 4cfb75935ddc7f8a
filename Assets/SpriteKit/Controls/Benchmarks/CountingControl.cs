// The benchmark's UI object: it only counts the pointer events it receives.
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    public class CountingControl : MonoBehaviour, IUIObject
    {
        public int received;

        public bool ControlEnabled { get { return true; } set { } }
        public bool ReleaseOnDisable { get { return false; } set { } }
        public IUIObject Self(ref POINTER_INFO pointer) { return this; }
        public IControlContainer Container { get { return null; } set { } }
        public bool AcceptContainer(IControlContainer container) { return false; }
        public bool WantsFocus { get { return false; } }
        public void ReceivePointer(POINTER_INFO pointer) { ++received; }
        public void SetInputListener(PointerInputDelegate listener) { }
        public void AddInputListener(PointerInputDelegate listener) { }
        public void RemoveInputListener(PointerInputDelegate listener) { }
        public void SetChangeListener(ValueChangedDelegate listener) { }
        public void AddChangeListener(ValueChangedDelegate listener) { }
        public void RemoveChangeListener(ValueChangedDelegate listener) { }
    }
}
