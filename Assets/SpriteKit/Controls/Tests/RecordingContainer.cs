// A container that logs what its members hand it: "name add X", "name remove X" for the objects
// its transitions would animate, and the pointer events passed on to it (as a recording control).
using CorvaEngine;

namespace SpriteKitControlsTests
{
    public class RecordingContainer : RecordingControl, IControlContainer
    {
        public void AddChild(GameObject child) { Log.Add(name + " add " + child.name); }
        public void RemoveChild(GameObject child) { Log.Add(name + " remove " + child.name); }
        public void AddSubject(GameObject subject) { Log.Add(name + " subject " + subject.name); }
        public void RemoveSubject(GameObject subject) { Log.Add(name + " unsubject " + subject.name); }
    }
}
