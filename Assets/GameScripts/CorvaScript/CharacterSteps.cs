// What the module's character controls share of their frames: the start at the spawn point, the
// airborne step, the frame's motion with gravity, a jump's start, facing the way the controller
// goes, and the pads' end with the game.
using CorvaEngine;

public static class CharacterSteps
{
    // The character starts at the spawn object when the scene has one.
    public static void PlaceAtSpawn(Transform character)
    {
        GameObject spawn = GameObject.Find(CorvaScriptNames.SpawnPoint);
        if (spawn != null)
            character.position = spawn.transform.position;
    }

    // Airborne the vertical speed gathers gravity and the horizontal movement shrinks (x alone for a
    // side-scroller).
    public static Vector3 Airborne(Vector3 movement, ref Vector3 velocity, float inAirMultiplier, bool alongXOnly)
    {
        velocity.y += Physics.gravity.y * Time.deltaTime;
        movement.x *= inAirMultiplier;
        if (!alongXOnly)
            movement.z *= inAirMultiplier;
        return movement;
    }

    // The controller's move of a frame: gravity goes in whole every frame besides what the vertical
    // speed has gathered of it.
    public static Vector3 Motion(Vector3 movement, Vector3 velocity)
    {
        return (movement + velocity + Physics.gravity) * Time.deltaTime;
    }

    // A jump keeps the controller's own velocity with its vertical part replaced.
    public static Vector3 Jump(CharacterController character, float jumpSpeed)
    {
        Vector3 velocity = character.velocity;
        velocity.y = jumpSpeed;
        return velocity;
    }

    // Faces along the controller's velocity on the ground when it goes faster than 0.1.
    public static void FaceVelocity(Transform character, CharacterController controller)
    {
        Vector3 horizontal = controller.velocity;
        horizontal.y = 0f;
        if (horizontal.magnitude > 0.1f)
            character.forward = horizontal.normalized;
    }

    public static void DisablePads(TouchJoystick first, TouchJoystick second)
    {
        if (first != null)
            first.Disable();
        if (second != null)
            second.Disable();
    }
}
