#pragma once
// What the object registry needs of the persistent manager: objects that live in serialized
// files are loaded on demand. The persistent manager installs its implementation; without one,
// nothing can be loaded.

class Object;

class PersistentObjectSource
{
public:
    virtual ~PersistentObjectSource() = default;
    // Main thread: loads the object with this persistent instance ID (null when it cannot).
    virtual Object* LoadObject(int instanceID) = 0;
    // Any thread: loads and integrates at once.
    virtual Object* LoadAndIntegrate(int instanceID) = 0;
    // True when the object can still be loaded from its file.
    virtual bool IsInstanceIDAvailable(int instanceID) = 0;
    // The object is being destroyed: forget its file identity.
    virtual void MakeObjectUnpersistent(int instanceID) = 0;
};

void SetPersistentObjectSource(PersistentObjectSource* source);
PersistentObjectSource* GetPersistentObjectSource();
