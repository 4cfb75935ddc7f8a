#pragma once
// The abstract base of animation assets played by controllers: it keeps the links of the objects
// that use it (controllers, override controllers), which it tells when it changes.

#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Objects/ObjectLinkList.h"

class Motion : public NamedObject
{
    CORVA_OBJECT_CLASS(Motion, NamedObject, 207)

public:
    Motion(int memoryLabel, ObjectCreationMode mode);
    ~Motion() override;

    // Links the user's list and this motion's users to each other.
    virtual void AddObjectUser(ObjectLinkList& user);
    ObjectLinkList& GetUsers() { return m_ObjectUsers; }

protected:
    ObjectLinkList m_ObjectUsers;
};
