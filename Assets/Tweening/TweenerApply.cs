// The apply steps of the transform kinds: each renders `progress` onto the transform, through
// the rigid body when the object has one. A frame step allocates nothing.
using CorvaEngine;

public partial class Tweener
{
    // The eased vector; at the end of a pass the exact end (or, ending backwards or jumping back
    // for a restart, the exact start), since the exponential curves stop 1/1024 short of it.
    Vector3 Eased(Vector3 start, Vector3 end)
    {
        if (progress == 1f)
            return end;
        if (progress == 0f && !inPass)
            return start;
        return new Vector3(easeFunction(start.x, end.x, progress), easeFunction(start.y, end.y, progress),
                           easeFunction(start.z, end.z, progress));
    }

    void WritePosition(Transform t, Vector3 position)
    {
        if (useLocal)
            t.localPosition = position;
        else
            t.position = position;
    }

    void WriteRotation(Transform t, Vector3 angles)
    {
        if (useLocal)
            t.localRotation = Quaternion.Euler(angles);
        else
            t.rotation = Quaternion.Euler(angles);
    }

    // The end of the rigid-body hand-off: the transform shows the previous physics step and the
    // body is asked to move where the step put it.
    void HandOffPosition(Transform t)
    {
        postStepValue = t.position;
        if (usePhysics)
        {
            t.position = preStepValue;
            rigidbody.MovePosition(postStepValue);
        }
    }

    void HandOffAngles(Transform t)
    {
        postStepValue = t.eulerAngles;
        if (usePhysics)
        {
            t.eulerAngles = preStepValue;
            rigidbody.MoveRotation(Quaternion.Euler(postStepValue));
        }
    }

    public void ApplyTravelGoal()
    {
        Transform t = m_Transform;
        preStepValue = t.position;
        vectorSlots[2] = Eased(vectorSlots[0], vectorSlots[1]);
        WritePosition(t, vectorSlots[2]);
        HandOffPosition(t);
    }

    public void ApplyTravelBy()
    {
        Transform t = m_Transform;
        preStepValue = t.position;
        bool held = argTable.ContainsKey("facetarget");
        Vector3 facing = Vector3.zero;
        if (held)
        {
            facing = t.eulerAngles;
            t.eulerAngles = vectorSlots[4];
        }
        vectorSlots[2] = Eased(vectorSlots[0], vectorSlots[1]);
        t.Translate(vectorSlots[2] - vectorSlots[3], moveSpace);
        vectorSlots[3] = vectorSlots[2];
        if (held)
            t.eulerAngles = facing;
        HandOffPosition(t);
    }

    public void ApplySize()
    {
        vectorSlots[2] = Eased(vectorSlots[0], vectorSlots[1]);
        m_Transform.localScale = vectorSlots[2];
    }

    public void ApplyFace()
    {
        vectorSlots[2] = Eased(vectorSlots[0], vectorSlots[1]);
        WriteRotation(m_Transform, vectorSlots[2]);
    }

    public void ApplyTurnGoal()
    {
        Transform t = m_Transform;
        preStepValue = t.eulerAngles;
        vectorSlots[2] = Eased(vectorSlots[0], vectorSlots[1]);
        WriteRotation(t, vectorSlots[2]);
        HandOffAngles(t);
    }

    public void ApplyTurnBy()
    {
        Transform t = m_Transform;
        preStepValue = t.eulerAngles;
        vectorSlots[2] = Eased(vectorSlots[0], vectorSlots[1]);
        t.Rotate(vectorSlots[2] - vectorSlots[3], moveSpace);
        vectorSlots[3] = vectorSlots[2];
        HandOffAngles(t);
    }

    // One random offset within the amplitude, shrinking to nothing at the end of the pass.
    Vector3 RandomOffset(Vector3 amplitude)
    {
        float d = 1f - progress;
        float x = CorvaEngine.Random.Range(-amplitude.x * d, amplitude.x * d);
        float y = CorvaEngine.Random.Range(-amplitude.y * d, amplitude.y * d);
        float z = CorvaEngine.Random.Range(-amplitude.z * d, amplitude.z * d);
        return new Vector3(x, y, z);
    }

    public void ApplyJitterPlace()
    {
        Transform t = m_Transform;
        preStepValue = t.position;
        bool held = argTable.ContainsKey("facetarget");
        Vector3 facing = Vector3.zero;
        if (held)
        {
            facing = t.eulerAngles;
            t.eulerAngles = vectorSlots[3];
        }
        t.position = vectorSlots[0];
        vectorSlots[2] = RandomOffset(vectorSlots[1]);
        t.Translate(vectorSlots[2], moveSpace);
        if (held)
            t.eulerAngles = facing;
        HandOffPosition(t);
    }

    public void ApplyJitterSize()
    {
        Transform t = m_Transform;
        t.localScale = vectorSlots[0];
        vectorSlots[2] = RandomOffset(vectorSlots[1]);
        t.localScale = t.localScale + vectorSlots[2];
    }

    public void ApplyJitterAngles()
    {
        Transform t = m_Transform;
        preStepValue = t.eulerAngles;
        t.eulerAngles = vectorSlots[0];
        vectorSlots[2] = RandomOffset(vectorSlots[1]);
        t.Rotate(vectorSlots[2], moveSpace);
        HandOffAngles(t);
    }

    // The kick offset per component; a zero (or NaN) amplitude leaves that component alone.
    void KickOffsets()
    {
        Vector3 amplitude = vectorSlots[1];
        Vector3 offset = vectorSlots[2];
        if (amplitude.x > 0f)
            offset.x = KickCurve(amplitude.x, progress);
        else if (amplitude.x < 0f)
            offset.x = -KickCurve(-amplitude.x, progress);
        if (amplitude.y > 0f)
            offset.y = KickCurve(amplitude.y, progress);
        else if (amplitude.y < 0f)
            offset.y = -KickCurve(-amplitude.y, progress);
        if (amplitude.z > 0f)
            offset.z = KickCurve(amplitude.z, progress);
        else if (amplitude.z < 0f)
            offset.z = -KickCurve(-amplitude.z, progress);
        vectorSlots[2] = offset;
    }

    public void ApplyKickPlace()
    {
        Transform t = m_Transform;
        preStepValue = t.position;
        bool held = argTable.ContainsKey("facetarget");
        Vector3 facing = Vector3.zero;
        if (held)
        {
            facing = t.eulerAngles;
            t.eulerAngles = vectorSlots[4];
        }
        KickOffsets();
        t.Translate(vectorSlots[2] - vectorSlots[3], moveSpace);
        vectorSlots[3] = vectorSlots[2];
        if (held)
            t.eulerAngles = facing;
        HandOffPosition(t);
    }

    public void ApplyKickAngles()
    {
        Transform t = m_Transform;
        preStepValue = t.eulerAngles;
        KickOffsets();
        t.Rotate(vectorSlots[2] - vectorSlots[3], moveSpace);
        vectorSlots[3] = vectorSlots[2];
        HandOffAngles(t);
    }

    public void ApplyKickSize()
    {
        KickOffsets();
        m_Transform.localScale = vectorSlots[0] + vectorSlots[2];
    }

    public void ApplyCue()
    {
    }
}
