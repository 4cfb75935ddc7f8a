// A ball of the hoop game: hands its touches, collisions and trigger crossings to the callbacks the
// game installs, and removes itself 4.0 seconds after its throw or at its last counted bounce.
using System;
using System.Collections;
using CorvaEngine;

public class Basketball : ActivatableObject
{
    public const float kLifetime = 4.0f;
    // One wait for every frame of every ball: a frame of play allocates nothing.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();
    const string kLifetimeRoutine = "LifetimeRoutine";

    public Action<Basketball, Ray> onTouchBegan;
    public Action<Basketball, Ray> onTouchHeld;
    public Action<Basketball, Ray> onTouchEnded;
    public Action<Basketball, Collision> onCollision;
    public Action<Basketball, Collider> onTriggerEnter;
    public Action<Basketball, Collider> onTriggerExit;
    public bool inQuietZone;
    public bool thrown;
    public bool scored;
    public bool grabbed;
    public int bounceCount;
    public int maxBounces = 4;
    public Vector3 grabOffset;

    void TouchBegan(Ray ray)
    {
        if (onTouchBegan != null)
            onTouchBegan(this, ray);
    }

    void TouchHeld(Ray ray)
    {
        if (onTouchHeld != null)
            onTouchHeld(this, ray);
    }

    void TouchEnded(Ray ray)
    {
        if (onTouchEnded != null)
            onTouchEnded(this, ray);
    }

    void OnCollisionEnter(Collision collision)
    {
        if (onCollision != null)
            onCollision(this, collision);
    }

    void OnTriggerEnter(Collider other)
    {
        if (onTriggerEnter != null)
            onTriggerEnter(this, other);
    }

    void OnTriggerExit(Collider other)
    {
        if (onTriggerExit != null)
            onTriggerExit(this, other);
    }

    public void StartLifetimeTimer()
    {
        StopCoroutine(kLifetimeRoutine);
        StartCoroutine(kLifetimeRoutine);
    }

    public void StopLifetimeTimer()
    {
        StopCoroutine(kLifetimeRoutine);
    }

    public IEnumerator LifetimeRoutine()
    {
        float timer = kLifetime;
        while (true)
        {
            yield return s_EndOfFrame;
            timer -= Time.deltaTime;
            if (!(timer > 0f) || !(bounceCount < maxBounces))
            {
                Destroy(gameObject);
                yield break;
            }
        }
    }
}
