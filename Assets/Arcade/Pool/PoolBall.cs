// A ball of the pool table: the game moves it by its own simple physics (Part of PoolGame); the ball
// keeps its state, its rack pose, the position before its last move, and hands its trigger contacts
// and collisions to the game's callbacks.
using System;
using System.Collections;
using CorvaEngine;

public class PoolBall : MonoBehaviour
{
    // One yield object for every frame of its routines (it carries no state), so that they allocate nothing a frame.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();

    public Action<PoolBall, Collision> onCollision;
    public Action<PoolBall, Collider> onTrigger;
    public SphereCollider sphere;
    public int number;
    public bool onTable = true;
    public bool pocketed;
    public bool moving;
    public Vector3 startPosition;
    public Quaternion startRotation = Quaternion.identity;
    public Vector3 lastPosition;
    public Vector3 lastLocalPosition;
    public Vector3 velocity;
    public Vector3 acceleration;

    void Start()
    {
        sphere = GetComponent<SphereCollider>();
        startPosition = transform.position;
        startRotation = transform.rotation;
    }

    public void SetPosition(Vector3 position)
    {
        lastPosition = transform.position;
        lastLocalPosition = transform.localPosition;
        transform.position = position;
    }

    public void SetLocalPosition(Vector3 position)
    {
        lastPosition = transform.position;
        lastLocalPosition = transform.localPosition;
        transform.localPosition = position;
    }

    public void ResetBall()
    {
        StopAllCoroutines();
        SetPosition(startPosition);
        velocity = Vector3.zero;
        acceleration = Vector3.zero;
        transform.rotation = startRotation;
        moving = false;
        onTable = true;
        pocketed = false;
    }

    public void Hide(bool hidden)
    {
        gameObject.SetActive(!hidden);
    }

    public bool IsHidden()
    {
        return !gameObject.activeSelf;
    }

    void OnCollisionEnter(Collision collision)
    {
        if (onCollision != null)
            onCollision(this, collision);
    }

    void OnTriggerEnter(Collider other)
    {
        if (onTrigger != null)
            onTrigger(this, other);
    }

    public void StartDropAnimation(Vector3 target, float slideTime, float totalTime)
    {
        StartCoroutine(DropRoutine(target, slideTime, totalTime));
    }

    // The ball slides over the pocket's mouth fast and sinks slowly, then is hidden. An unbounded
    // slide time (a ball pocketed at rest) leaves it where it is across and only sinks it.
    public IEnumerator DropRoutine(Vector3 target, float slideTime, float totalTime)
    {
        Vector3 start = transform.position;
        Vector3 delta = target - start;
        float t = 0f;
        while (t < totalTime)
        {
            float s = Mathf.Clamp01(t / slideTime);
            float h = Mathf.Clamp01(t / totalTime);
            float across = 1f - Mathf.Pow(1f - s, 4f);
            float down = Mathf.Pow(h, 4f);
            transform.position = start + new Vector3(delta.x * across, delta.y * down, delta.z * across);
            yield return s_EndOfFrame;
            t += Time.deltaTime;
        }
        Hide(true);
    }
}
