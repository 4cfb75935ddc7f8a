#pragma once
// The ears of the scene: each frame (or fixed step, for listeners under a rigid body) it hands the
// audio system its position, velocity and orientation, and it hangs the filters on its game object
// into the effect chain every source routed through the effects passes. The manager keeps the
// enabled listeners in a list; sources measure their distance from the first one.

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Math/Vector3.h"

class AudioListener : public AudioBehaviour
{
    CORVA_SERIALIZED_OBJECT_CLASS(AudioListener, AudioBehaviour, 81)

    void AddToManager() override;
    void RemoveFromManager() override;
    // Called by the audio manager for the listeners in its list.
    void Update() override;
    void FixedUpdate() override;

    void UpdateAttributes();
    // Removes the filters' units from wherever they are and adds them to the effects group, in
    // component order; also the handler of "OnDidAddComponent".
    void ApplyFilters();
    // Frees the units of the built-in filters on the game object (the audio system is closing).
    void ReleaseFilters();

    // Where the listener was at its last update: sources measure their distance from it.
    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    ListNode<AudioListener>& GetNode() { return m_Node; }

    // The class's start-up callback: the "OnDidAddComponent" handler.
    static void InitializeClass();

private:
    Vector3f m_LastPosition = Vector3f::zero;
    // 0 undecided, 1 fixed step, 2 per frame.
    int m_VelocityUpdateMode = 0;
    ListNode<AudioListener> m_Node;
};
