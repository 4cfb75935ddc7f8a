// Channel groups, DSP units and reverbs, and freeing what was released.
#include <algorithm>
#include <cstring>

#include "Platform/Audio/MixerKit.h"
#include "Platform/Audio/Spatial.h"

namespace AudioKit
{
int MixerKit::CreateGroupLocked(const char* name, GroupObject*& created)
{
    GroupObject* group = new GroupObject;
    if (!group->buffer.Allocate(size_t(m_BlockFrames) * kChannels, MEMORY_DSP_BUFFER))
    {
        delete group;
        return RESULT_MEMORY;
    }
    if (name)
        std::snprintf(group->name, sizeof group->name, "%s", name);
    uint32_t generation = 0;
    uint32_t index = m_Groups.Add(group, generation);
    group->self = ChannelGroup(this, index, generation);
    // A new group plays under the master until addGroup moves it.
    if (m_Master)
    {
        group->parent = m_Master;
        m_Master->children.push_back(group);
    }
    created = group;
    return RESULT_OK;
}

void MixerKit::DetachGroupLocked(GroupObject* group)
{
    if (GroupObject* parent = group->parent)
    {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
    }
    group->parent = nullptr;
}

void MixerKit::DetachDSPLocked(DSPObject* dsp)
{
    if (GroupObject* group = dsp->group)
    {
        auto& units = group->units;
        units.erase(std::remove(units.begin(), units.end(), dsp), units.end());
    }
    dsp->group = nullptr;
}

void MixerKit::ReleaseGroupLocked(GroupObject* group)
{
    // What hung below the group goes on playing under the master.
    for (GroupObject* child : group->children)
    {
        child->parent = m_Master;
        m_Master->children.push_back(child);
    }
    group->children.clear();
    for (DSPObject* unit : group->units)
        unit->group = nullptr;
    group->units.clear();
    for (ChannelSlot& slot : m_Slots)
        if (slot.inUse && slot.group == group)
            slot.group = m_Master;
    DetachGroupLocked(group);
    group->released = true;
    m_Groups.Remove(group->self.index());
    Retire(group);
}

void MixerKit::ReleaseDSPLocked(Lock& lock, DSPObject* dsp)
{
    // Its callback in flight finishes with the unit still valid; none starts again after.
    const DSP handle = dsp->self;
    WaitForCallbacksLocked(lock, -1, -1, int(handle.index()));
    if (FindDSP(handle) != dsp)
        return;
    DetachDSPLocked(dsp);
    for (uint32_t i = 0; i < m_Slots.size(); ++i)
        if (m_Slots[i].inUse && m_Slots[i].playedDSP == dsp)
            StopChannelLocked(lock, i);
    dsp->released = true;
    int index = int(dsp->self.index());
    m_DSPs.Remove(uint32_t(index));
    Retire(dsp);
}

void MixerKit::FreeRetiredLocked()
{
    for (const Retired& retired : m_Retired)
        retired.destroy(retired.object);
    m_Retired.clear();
}

void MixerKit::FreeEverythingLocked()
{
    for (uint32_t i = 0; i < m_Slots.size(); ++i)
        EndChannelLocked(i);
    FreeRetiredLocked();
    m_Sounds.Clear();
    m_DSPs.Clear();
    m_Reverbs.Clear();
    m_Groups.Clear();
    m_Master = nullptr;
    m_Slots = KitVector<ChannelSlot>();
    m_Plan.channels = KitVector<PlannedChannel>();
    m_Plan.groups = KitVector<PlannedGroup>();
    m_Plan.units = KitVector<PlannedUnit>();
    m_Plan.stack = KitVector<GroupObject*>();
    m_Retired = KitVector<Retired>();
    m_Silence.Reset();
    m_ReverbSend.Reset();
    m_ChannelBlock.Reset();
    m_ZoneReverb.Free();
    m_ThreadBlock.Reset();
}

int MixerKit::System_getMasterChannelGroup(System self, ChannelGroup* group)
{
    Lock lock(m_Mutex);
    if (self != m_Self)
        return RESULT_INVALID_HANDLE;
    if (!group)
        return RESULT_INVALID_PARAM;
    if (!m_Initialised)
        return RESULT_UNINITIALIZED;
    *group = m_Master->self;
    return RESULT_OK;
}

int MixerKit::System_createChannelGroup(System self, const char* name, ChannelGroup* group)
{
    Lock lock(m_Mutex);
    if (self != m_Self)
        return RESULT_INVALID_HANDLE;
    if (!group)
        return RESULT_INVALID_PARAM;
    *group = ChannelGroup();
    if (!m_Initialised)
        return RESULT_UNINITIALIZED;
    GroupObject* created = nullptr;
    int result = CreateGroupLocked(name, created);
    if (result == RESULT_OK)
        *group = created->self;
    return result;
}

namespace
{
int NewDSP(MixerKit* kit, SlotTable<DSPObject>& table, unsigned blockFrames, DSPObject*& created)
{
    DSPObject* dsp = new DSPObject;
    if (!dsp->output.Allocate(size_t(blockFrames) * MixerKit::kChannels, MEMORY_DSP_BUFFER))
    {
        delete dsp;
        return RESULT_MEMORY;
    }
    uint32_t generation = 0;
    uint32_t index = table.Add(dsp, generation);
    dsp->self = DSP(kit, index, generation);
    created = dsp;
    return RESULT_OK;
}
} // namespace

int MixerKit::System_createDSP(System self, const DSPDescription* description, DSP* dsp)
{
    Lock lock(m_Mutex);
    if (self != m_Self)
        return RESULT_INVALID_HANDLE;
    if (!dsp || !description || description->cbsize != int(sizeof(DSPDescription)) || description->channels < 0 ||
        description->channels > 8)
        return RESULT_INVALID_PARAM;
    *dsp = DSP();
    if (!m_Initialised)
        return RESULT_UNINITIALIZED;
    DSPObject* created = nullptr;
    int result = NewDSP(this, m_DSPs, m_BlockFrames, created);
    if (result != RESULT_OK)
        return result;
    created->read = description->read;
    created->userData = description->userData;
    *dsp = created->self;
    return RESULT_OK;
}

int MixerKit::System_createDSPByType(System self, int type, DSP* dsp)
{
    Lock lock(m_Mutex);
    if (self != m_Self)
        return RESULT_INVALID_HANDLE;
    if (!dsp || type < 0)
        return RESULT_INVALID_PARAM;
    *dsp = DSP();
    if (!m_Initialised)
        return RESULT_UNINITIALIZED;
    // A type without processing keeps its parameters and passes its input.
    bool outOfMemory = false;
    float parameters[kEffectParameterCount];
    EffectUnit* effect = CreateEffectUnit(type, parameters, outOfMemory);
    if (outOfMemory)
        return RESULT_MEMORY;
    DSPObject* created = nullptr;
    int result = NewDSP(this, m_DSPs, m_BlockFrames, created);
    if (result != RESULT_OK)
    {
        delete effect;
        return result;
    }
    created->type = type;
    created->effect = effect;
    std::copy(parameters, parameters + kEffectParameterCount, created->parameters);
    *dsp = created->self;
    return RESULT_OK;
}

int MixerKit::System_createReverb(System self, Reverb* reverb)
{
    Lock lock(m_Mutex);
    if (self != m_Self)
        return RESULT_INVALID_HANDLE;
    if (!reverb)
        return RESULT_INVALID_PARAM;
    *reverb = Reverb();
    if (!m_Initialised)
        return RESULT_UNINITIALIZED;
    ReverbObject* created = new ReverbObject;
    uint32_t generation = 0;
    uint32_t index = m_Reverbs.Add(created, generation);
    created->self = Reverb(this, index, generation);
    *reverb = created->self;
    return RESULT_OK;
}

#define GROUP_PROLOGUE()                                                                                               \
    Lock lock(m_Mutex);                                                                                                \
    GroupObject* group = FindGroup(self);                                                                              \
    if (!group)                                                                                                        \
        return RESULT_INVALID_HANDLE;

int MixerKit::ChannelGroup_release(ChannelGroup self)
{
    GROUP_PROLOGUE();
    if (group == m_Master)
        return RESULT_INVALID_PARAM;
    ReleaseGroupLocked(group);
    return RESULT_OK;
}

int MixerKit::ChannelGroup_addGroup(ChannelGroup self, ChannelGroup child)
{
    GROUP_PROLOGUE();
    GroupObject* added = FindGroup(child);
    if (!added)
        return RESULT_INVALID_HANDLE;
    // The master, the group itself or one of its parents would make a loop.
    for (GroupObject* g = group; g; g = g->parent)
        if (g == added)
            return RESULT_INVALID_PARAM;
    DetachGroupLocked(added);
    added->parent = group;
    group->children.push_back(added);
    return RESULT_OK;
}

int MixerKit::ChannelGroup_addDSP(ChannelGroup self, DSP dsp)
{
    GROUP_PROLOGUE();
    DSPObject* unit = FindDSP(dsp);
    if (!unit)
        return RESULT_INVALID_HANDLE;
    DetachDSPLocked(unit);
    unit->group = group;
    group->units.push_back(unit);
    return RESULT_OK;
}

int MixerKit::ChannelGroup_setVolume(ChannelGroup self, float volume)
{
    GROUP_PROLOGUE();
    group->volume = NonNegative(volume);
    return RESULT_OK;
}

int MixerKit::ChannelGroup_getVolume(ChannelGroup self, float* volume)
{
    GROUP_PROLOGUE();
    if (!volume)
        return RESULT_INVALID_PARAM;
    *volume = group->volume;
    return RESULT_OK;
}

int MixerKit::ChannelGroup_getName(ChannelGroup self, char* name, int nameLength)
{
    GROUP_PROLOGUE();
    if (!name || nameLength <= 0)
        return RESULT_INVALID_PARAM;
    std::snprintf(name, size_t(nameLength), "%s", group->name);
    return RESULT_OK;
}

int MixerKit::ChannelGroup_getNumChannels(ChannelGroup self, int* channels)
{
    GROUP_PROLOGUE();
    if (!channels)
        return RESULT_INVALID_PARAM;
    int count = 0;
    for (const ChannelSlot& slot : m_Slots)
        count += (slot.inUse && slot.group == group) ? 1 : 0;
    *channels = count;
    return RESULT_OK;
}

int MixerKit::ChannelGroup_getParentGroup(ChannelGroup self, ChannelGroup* parent)
{
    GROUP_PROLOGUE();
    if (!parent)
        return RESULT_INVALID_PARAM;
    *parent = group->parent ? group->parent->self : ChannelGroup();
    return RESULT_OK;
}

#define DSP_PROLOGUE()                                                                                                 \
    Lock lock(m_Mutex);                                                                                                \
    DSPObject* dsp = FindDSP(self);                                                                                    \
    if (!dsp)                                                                                                          \
        return RESULT_INVALID_HANDLE;

int MixerKit::DSP_release(DSP self)
{
    DSP_PROLOGUE();
    ReleaseDSPLocked(lock, dsp);
    return RESULT_OK;
}

int MixerKit::DSP_remove(DSP self)
{
    DSP_PROLOGUE();
    DetachDSPLocked(dsp);
    return RESULT_OK;
}

int MixerKit::DSP_setBypass(DSP self, bool bypass)
{
    DSP_PROLOGUE();
    dsp->bypass = bypass;
    return RESULT_OK;
}

int MixerKit::DSP_getBypass(DSP self, bool* bypass)
{
    DSP_PROLOGUE();
    if (!bypass)
        return RESULT_INVALID_PARAM;
    *bypass = dsp->bypass;
    return RESULT_OK;
}

int MixerKit::DSP_setActive(DSP self, bool active)
{
    DSP_PROLOGUE();
    dsp->active = active;
    return RESULT_OK;
}

int MixerKit::DSP_getActive(DSP self, bool* active)
{
    DSP_PROLOGUE();
    if (!active)
        return RESULT_INVALID_PARAM;
    *active = dsp->active;
    return RESULT_OK;
}

int MixerKit::DSP_setParameter(DSP self, int index, float value)
{
    DSP_PROLOGUE();
    if (index < 0 || index >= int(std::size(dsp->parameters)))
        return RESULT_INVALID_PARAM;
    dsp->parameters[index] = Finite(value);
    return RESULT_OK;
}

int MixerKit::DSP_getParameter(DSP self, int index, float* value)
{
    DSP_PROLOGUE();
    if (!value || index < 0 || index >= int(std::size(dsp->parameters)))
        return RESULT_INVALID_PARAM;
    *value = dsp->parameters[index];
    return RESULT_OK;
}

int MixerKit::DSP_setUserData(DSP self, void* userData)
{
    DSP_PROLOGUE();
    dsp->userData = userData;
    return RESULT_OK;
}

int MixerKit::DSP_getUserData(DSP self, void** userData)
{
    DSP_PROLOGUE();
    if (!userData)
        return RESULT_INVALID_PARAM;
    *userData = dsp->userData;
    return RESULT_OK;
}

#define REVERB_PROLOGUE()                                                                                              \
    Lock lock(m_Mutex);                                                                                                \
    ReverbObject* reverb = FindReverb(self);                                                                           \
    if (!reverb)                                                                                                       \
        return RESULT_INVALID_HANDLE;

int MixerKit::Reverb_release(Reverb self)
{
    REVERB_PROLOGUE();
    m_Reverbs.Remove(self.index());
    delete reverb;
    return RESULT_OK;
}

int MixerKit::Reverb_set3DAttributes(Reverb self, const Vector* position, float minDistance, float maxDistance)
{
    REVERB_PROLOGUE();
    float low = NonNegative(minDistance), high = NonNegative(maxDistance);
    if (high < low)
        return RESULT_INVALID_PARAM;
    if (position)
        reverb->position = Finite(*position);
    reverb->minDistance = low;
    reverb->maxDistance = high;
    return RESULT_OK;
}

int MixerKit::Reverb_get3DAttributes(Reverb self, Vector* position, float* minDistance, float* maxDistance)
{
    REVERB_PROLOGUE();
    if (position)
        *position = reverb->position;
    if (minDistance)
        *minDistance = reverb->minDistance;
    if (maxDistance)
        *maxDistance = reverb->maxDistance;
    return RESULT_OK;
}

int MixerKit::Reverb_setProperties(Reverb self, const ReverbProperties* properties)
{
    REVERB_PROLOGUE();
    if (!properties || properties->cbsize != int(sizeof(ReverbProperties)))
        return RESULT_INVALID_PARAM;
    reverb->properties = *properties;
    return RESULT_OK;
}

int MixerKit::Reverb_getProperties(Reverb self, ReverbProperties* properties)
{
    REVERB_PROLOGUE();
    if (!properties || properties->cbsize != int(sizeof(ReverbProperties)))
        return RESULT_INVALID_PARAM;
    *properties = reverb->properties;
    return RESULT_OK;
}

int MixerKit::Reverb_setActive(Reverb self, bool active)
{
    REVERB_PROLOGUE();
    reverb->active = active;
    return RESULT_OK;
}

int MixerKit::Reverb_getActive(Reverb self, bool* active)
{
    REVERB_PROLOGUE();
    if (!active)
        return RESULT_INVALID_PARAM;
    *active = reverb->active;
    return RESULT_OK;
}
} // namespace AudioKit
