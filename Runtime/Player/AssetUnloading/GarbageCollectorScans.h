#pragma once
// Per-class reference scans of the unused-asset sweep. A class with a scan marks what it
// references directly (faster than its reference-remapping transfer, and it must mark exactly
// what that transfer would); a class without one is scanned through its remapping transfer.
// GameObject and Transform are filled here; other classes register theirs at start-up.

class Object;
struct LivenessState;

class GarbageCollectorMarker
{
public:
    virtual ~GarbageCollectorMarker() = default;
    // Marks the object of this instance ID as used; 0 and IDs without an entry are ignored.
    virtual void Mark(int instanceID) = 0;
    // The scripting host's liveness walk of this run, or null when script references are not followed.
    virtual LivenessState* GetLivenessState() = 0;
};

typedef void (*GarbageCollectorScan)(Object& object, GarbageCollectorMarker& marker);

// Main thread, before any sweep runs.
void RegisterGarbageCollectorScan(int classID, GarbageCollectorScan scan);
// Null when the class has no scan of its own.
GarbageCollectorScan FindGarbageCollectorScan(int classID);
