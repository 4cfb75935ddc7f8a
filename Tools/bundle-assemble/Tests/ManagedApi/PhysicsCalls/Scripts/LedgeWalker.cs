// Adds a character controller to its object and walks it 0.05 along x each frame (with 0.5 down)
// off the edge of the ledge it stands on, logging the frame, the move's flags, whether it is
// grounded and where it is (round-trip text).
using System.Globalization;
using CorvaEngine;

public class LedgeWalker : MonoBehaviour
{
    CharacterController controller;
    int frame;

    void Start()
    {
        controller = (CharacterController)gameObject.AddComponent(typeof(CharacterController));
    }

    void Update()
    {
        ++frame;
        int flags = controller.Move(new Vector3(0.05f, -0.5f, 0));
        Debug.Log("PhysicsCalls.Walk: " + frame + " " + flags + " " + (controller.isGrounded ? "grounded" : "air") + " " +
                  transform.position.x.ToString("R", CultureInfo.InvariantCulture));
    }
}
