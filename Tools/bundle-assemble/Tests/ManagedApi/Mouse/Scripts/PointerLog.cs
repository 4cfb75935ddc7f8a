// Logs each pointer message its object receives, with the pass it came in.
using CorvaEngine;

public class PointerLog : MonoBehaviour
{
    void Note(string message) { Debug.Log("Mouse." + gameObject.name + ": " + message + " in pass " + (PassCounter.updates + 1)); }
    void PointerPressed() { Note("pressed"); }
    void PointerClicked() { Note("clicked"); }
    void PointerReleased() { Note("released"); }
    void PointerDragged() { Note("dragged"); }
    void PointerEntered() { Note("entered"); }
    void PointerOver() { Note("over"); }
    void PointerLeft() { Note("left"); }
}
