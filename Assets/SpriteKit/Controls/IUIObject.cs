// What the UI manager and the containers need of any UI object.
using CorvaEngine;

public interface IUIObject
{
    bool ControlEnabled { get; set; }
    bool ReleaseOnDisable { get; set; }
    // The object that receives a hit on this one (a control answers itself; none: not UI).
    IUIObject Self(ref POINTER_INFO pointer);
    IControlContainer Container { get; set; }
    GameObject gameObject { get; }
    Transform transform { get; }
    string ToString();
    string name { get; }
    bool AcceptContainer(IControlContainer container);
    bool WantsFocus { get; }
    void ReceivePointer(POINTER_INFO pointer);
    void SetInputListener(PointerInputDelegate listener);
    void AddInputListener(PointerInputDelegate listener);
    void RemoveInputListener(PointerInputDelegate listener);
    void SetChangeListener(ValueChangedDelegate listener);
    void AddChangeListener(ValueChangedDelegate listener);
    void RemoveChangeListener(ValueChangedDelegate listener);
}
