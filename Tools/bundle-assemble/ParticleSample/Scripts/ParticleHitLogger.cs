// Says which object's particles hit the object it sits on, once per message.
using CorvaEngine;

public class ParticleHitLogger : MonoBehaviour
{
    void OnParticleCollision(GameObject other)
    {
        Debug.Log("OnParticleCollision: " + gameObject.name + " hit by " + other.name);
    }
}
