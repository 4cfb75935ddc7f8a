// An object that holds UI objects (a panel, the panel navigator); it receives what its members
// pass on, and animates the subjects they give it.
using CorvaEngine;

public interface IControlContainer : IUIObject
{
    void AddChild(GameObject child);
    void RemoveChild(GameObject child);
    void AddSubject(GameObject subject);
    void RemoveSubject(GameObject subject);
}
