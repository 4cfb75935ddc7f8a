/*
 * Links a motion and the objects that use it to each other, and cuts those links when the motion
 * is destroyed.
 */
#include "Runtime/Animation/Motion.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Motion, true)

Motion::Motion(int memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_ObjectUsers(this, kMemDynamicArray)
{
}

Motion::~Motion()
{
    m_ObjectUsers.Clear();
}

void Motion::AddObjectUser(ObjectLinkList& user)
{
    ObjectLinkList::LinkMutual(user, m_ObjectUsers);
}
