#pragma once
// The process-wide list of wind sources and the sum of their effect on a bounding box, used by
// vegetation and particles. No component of this build adds a source, so the list stays empty and
// every query returns zero; sources plug in through IWindSource.

#include "Runtime/Core/Math/Vector4.h"

struct AABB;

class Transform;

// 0: blows along its forward axis everywhere; 1: pulls towards its position within its radius.
enum WindSourceMode
{
    kWindSourceDirectional = 0,
    kWindSourceSpherical = 1,
};

class IWindSource
{
public:
    // Direction (x, y, z) and turbulence (w) at the bounds for the given time in seconds.
    virtual Vector4f ComputeWindForce(const AABB& bounds, float time) const = 0;

    // What particle systems read of a source: the transform of its game object (null: the source
    // pushes no particle), its mode, the radius of a spherical one, its main strength and the
    // magnitude and frequency of its pulse.
    virtual Transform* GetWindTransform() const { return nullptr; }
    virtual int GetWindMode() const { return kWindSourceDirectional; }
    virtual float GetWindRadius() const { return 0.0f; }
    virtual float GetWindMain() const { return 0.0f; }
    virtual float GetWindPulseMagnitude() const { return 0.0f; }
    virtual float GetWindPulseFrequency() const { return 0.0f; }

protected:
    ~IWindSource() = default;
};

// Intrusive doubly linked node; the list head is a node that links to itself when empty.
struct WindSourceNode
{
    WindSourceNode* prev = nullptr;
    WindSourceNode* next = nullptr;
    IWindSource* source = nullptr;

    bool IsInList() const { return next != nullptr; }
};

class WindSourceList
{
public:
    WindSourceList();
    // Unlinks every node (clearing its links).
    ~WindSourceList();
    WindSourceList(const WindSourceList&) = delete;
    WindSourceList& operator=(const WindSourceList&) = delete;

    bool IsEmpty() const { return m_Head.next == &m_Head; }
    void PushBack(WindSourceNode& node);
    void Remove(WindSourceNode& node);
    void Clear();

    const WindSourceNode* begin() const { return m_Head.next; }
    const WindSourceNode* end() const { return &m_Head; }

private:
    WindSourceNode m_Head;
};

WindSourceList& GetWindSourceList();

// Summed direction and turbulence of every source, in list order; zero for an empty list.
Vector4f ComputeWindAtBounds(const AABB& bounds);
Vector4f ComputeWindAtBounds(const AABB& bounds, float time);

// The time sources see is the time manager's current time plus its level-load offset. The time
// manager installs this when it starts; without it the time is 0.
typedef double (*WindTimeFunction)();
void SetWindTimeFunction(WindTimeFunction function);
