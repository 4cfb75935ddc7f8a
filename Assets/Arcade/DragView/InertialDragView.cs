// The arcade room's draggable view with inertia: after a drag it coasts on its two velocities, each
// slowed by the deceleration until it stops. A deceleration below 0 in the scene would speed the
// coast up for ever: its magnitude is used, after one warning naming the view.
using System.Collections;
using CorvaEngine;

public class InertialDragView : MonoBehaviour
{
    // One yield object for every frame of its routines (it carries no state), so that they allocate nothing a frame.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();

    const string kCoastRoutine = "CoastRoutine";

    public float horizontalVelocity;
    public float verticalVelocity;
    public float deceleration = 1.0f;
    bool m_NegativeDecelerationReported;

    public void Coast()
    {
        StopCoroutine(kCoastRoutine);
        StartCoroutine(kCoastRoutine);
    }

    // Moves the view by the velocities over the frame, in its own plane.
    public virtual void ApplyVelocities()
    {
        float dt = Time.deltaTime;
        transform.localPosition += new Vector3(horizontalVelocity * dt, verticalVelocity * dt, 0f);
    }

    // Each component loses deceleration x dt of its size, never passing 0; the coast ends as soon as
    // both are 0.
    public IEnumerator CoastRoutine()
    {
        while (horizontalVelocity != 0f || verticalVelocity != 0f)
        {
            float slowing = SlowingRate() * Time.deltaTime;
            horizontalVelocity = Slowed(horizontalVelocity, slowing);
            verticalVelocity = Slowed(verticalVelocity, slowing);
            ApplyVelocities();
            yield return s_EndOfFrame;
        }
    }

    float SlowingRate()
    {
        if (!(deceleration < 0f))
            return deceleration;
        if (!m_NegativeDecelerationReported)
        {
            m_NegativeDecelerationReported = true;
            Debug.LogWarning("Drag view " + gameObject.name + ": deceleration " +
                             deceleration.ToString(System.Globalization.CultureInfo.InvariantCulture) +
                             " is below 0; its magnitude is used");
        }
        return -deceleration;
    }

    // sign(v) x max(|v| - slowing, 0), with the sign of 0 being 0 (a component at rest stays so). A
    // velocity or slowing that is not a number stops the component.
    public static float Slowed(float v, float slowing)
    {
        float size = Mathf.Abs(v) - slowing;
        if (!(size > 0f))
            return 0f;
        return v > 0f ? size : -size;
    }
}
