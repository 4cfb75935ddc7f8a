/*
 * Links buffers into a circular list; an unlinked node points at itself, so removing it again
 * changes nothing.
 */
#include "Runtime/GfxDevice/VBO.h"

void VBOListNode::InsertBefore(VBOListNode& node)
{
    Remove();
    next = &node;
    prev = node.prev;
    node.prev->next = this;
    node.prev = this;
}

void VBOListNode::Remove()
{
    prev->next = next;
    next->prev = prev;
    prev = this;
    next = this;
}

VBO::VBO() { m_ListNode.owner = this; }

VBO::~VBO() { m_ListNode.Remove(); }
