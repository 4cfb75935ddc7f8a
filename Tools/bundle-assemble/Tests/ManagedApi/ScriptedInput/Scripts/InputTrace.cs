// Logs what the input state says in every pass: the pass, the mouse position, whether the left
// button is held and how many touches there are.
using System.Globalization;
using CorvaEngine;

public class InputTrace : MonoBehaviour
{
    void Update()
    {
        Vector3 mouse = Input.mousePosition;
        Debug.Log(string.Format(CultureInfo.InvariantCulture, "input {0}: mouse {1} {2} held {3} touches {4}", Time.frameCount,
                                mouse.x, mouse.y, Input.GetMouseButton(0) ? 1 : 0, Input.touchCount));
    }
}
