// Channels: playing (with stealing by priority), ending, and every per-channel setting.
#include <cmath>

#include "Platform/Audio/MixerKit.h"
#include "Platform/Audio/Spatial.h"

namespace AudioKit
{
// Channel handles pair a slot index with a generation, and the public calls here turn a handle
// back into its slot under the kit's lock; a handle whose slot was ended or reused no longer
// matches. Playing goes through StartChannelLocked, which takes a free or stolen slot, fills it
// from the sound or unit, and hands out a new handle. Ending goes through EndChannelLocked, which
// retires what the mixer may still read and moves the generation on. The per-channel setters write
// slot fields that the mixer copies into its next plan, so a block already being mixed keeps the
// old values. Stopping a channel or changing its user data first waits for a callback in flight,
// which lets go of the lock, so slots must be checked again afterwards.
ChannelSlot* MixerKit::FindChannel(const Channel& channel)
{
    if (channel.kit() != this || channel.index() >= m_Slots.size())
        return nullptr;
    ChannelSlot& slot = m_Slots[channel.index()];
    return slot.inUse && slot.generation == channel.generation() ? &slot : nullptr;
}

// Blocks until the callback in flight serves none of the given channel, sound or unit; -1 leaves
// that kind out. The wait releases the lock, so other threads may end, start or release objects
// meanwhile, and callers must not rely on slots or pointers looked up before it.
void MixerKit::WaitForCallbacksLocked(Lock& lock, int channel, int sound, int dsp)
{
    // From inside a callback the one in flight is the caller's own: waiting would never end.
    if (IsInsideCallback())
        return;
    auto busy = [&] {
        return (channel >= 0 && m_InFlight.channel == channel) || (sound >= 0 && m_InFlight.sound == sound) ||
               (dsp >= 0 && m_InFlight.dsp == dsp);
    };
    // The condition is tested again after each wake, since a wake may be spurious or another
    // callback for the same object may have begun.
    while (busy())
        m_CallbackDone.wait(lock);
}

// Needs the lock held and does not wait for callbacks; StopChannelLocked does that first. Calling
// it on a slot not in use does nothing.
void MixerKit::EndChannelLocked(uint32_t index)
{
    ChannelSlot& slot = m_Slots[index];
    if (!slot.inUse)
        return;
    // HandleOf uses the slot's current generation, so this comparison has to come before the
    // generation moves on. A stream that has since been bound to another channel keeps that
    // binding.
    if (slot.sound && slot.sound->streamChannel == HandleOf(index))
        slot.sound->streamChannel = Channel();
    // The mixer may still be reading these in the block it is mixing.
    if (slot.ownDecoder)
        Retire(slot.ownDecoder.release());
    // A compressed sample's cursor was made for this channel alone. A stream's cursor is borrowed
    // from its sound and must outlive the channel, so it is left alone here.
    if (slot.cursor && slot.sound && slot.sound->kind == SoundKind::CompressedSample)
        Retire(slot.cursor);
    // Resetting the slot would also reset its generation, so the next one is worked out first and
    // put back after. Old handles then stop matching. Zero is skipped on wrap: after 0xFFFFFFFF
    // comes 1.
    uint32_t generation = slot.generation + 1;
    slot = ChannelSlot();
    slot.generation = generation == 0 ? 1 : generation;
}

// The caller passes its own lock, which may be released and taken again inside.
void MixerKit::StopChannelLocked(Lock& lock, uint32_t index)
{
    // A callback in flight finishes with the channel still valid (it may read its user data);
    // the lock is held from the wait's end, so no new one starts before the channel ends.
    const uint32_t generation = m_Slots[index].generation;
    WaitForCallbacksLocked(lock, int(index), -1, -1);
    // Another thread may have ended this channel during the wait and even started a new one in the
    // same slot. The generation tells them apart, so the newcomer is not ended by mistake.
    if (m_Slots[index].inUse && m_Slots[index].generation == generation)
        EndChannelLocked(index);
}

// Chooses the slot for a new channel. An index of 0 or more names the slot outright and ends
// whatever plays there, whatever its priority; -1 asks for a free slot or, failing that, one to
// steal; other negative values are refused.
int MixerKit::TakeSlotLocked(int channelIndex, int priority, uint32_t& index)
{
    // Stopping waits for a callback in flight; the lock is re-taken by the time it returns.
    Lock adopted(m_Mutex, std::adopt_lock);
    int result = RESULT_OK;
    if (channelIndex >= 0)
    {
        if (size_t(channelIndex) >= m_Slots.size())
            result = RESULT_INVALID_PARAM;
        else
        {
            index = uint32_t(channelIndex);
            if (m_Slots[index].inUse)
                StopChannelLocked(adopted, index);
        }
    }
    else if (channelIndex != -1)
        result = RESULT_INVALID_PARAM;
    else
    {
        int free = -1, victim = -1;
        // The search stops at the first free slot, so the victim matters only when the whole table
        // is in use. A larger number means less important: the victim has the largest priority
        // value, and among equals the smallest playOrder, which is the oldest.
        for (size_t i = 0; i < m_Slots.size() && free < 0; ++i)
        {
            const ChannelSlot& slot = m_Slots[i];
            if (!slot.inUse)
                free = int(i);
            else if (victim < 0 || slot.priority > m_Slots[victim].priority ||
                     (slot.priority == m_Slots[victim].priority && slot.playOrder < m_Slots[victim].playOrder))
                victim = int(i);
        }
        // Stealing needs a victim no more important than the newcomer. With a new priority of 128,
        // a table full of 128s loses its oldest channel, while a table full of 64s gives
        // RESULT_CHANNEL_ALLOC because 128 > 64.
        if (free >= 0)
            index = uint32_t(free);
        else if (victim < 0 || priority > m_Slots[victim].priority)
            result = RESULT_CHANNEL_ALLOC;
        else
        {
            index = uint32_t(victim);
            StopChannelLocked(adopted, index);
        }
    }
    // Gives up ownership without unlocking. The caller's own lock still holds the mutex and will
    // unlock it; without this the mutex would be unlocked twice.
    adopted.release();
    return result;
}

// Shared by playSound and playDSP, which pass either a sound or a unit and null for the other. The
// channel handle is written only on success.
int MixerKit::StartChannelLocked(int channelIndex, SoundObject* sound, DSPObject* dsp, bool paused, Channel* channel)
{
    if (!m_Initialised)
        return RESULT_UNINITIALIZED;
    if (sound && (sound->kind == SoundKind::Stream || sound->kind == SoundKind::UserStream))
    {
        // A stream has one reading place: a new play ends the old channel.
        if (ChannelSlot* old = FindChannel(sound->streamChannel))
        {
            Lock adopted(m_Mutex, std::adopt_lock);
            // The slot's index is recovered from its address within the table, as
            // StopChannelLocked works by index.
            StopChannelLocked(adopted, uint32_t(old - m_Slots.data()));
            adopted.release();
        }
    }
    const int priority = 128;
    uint32_t index = 0;
    int result = TakeSlotLocked(channelIndex, priority, index);
    if (result != RESULT_OK)
        return result;
    // The stop above may have let the caller's other threads release what is being played.
    if ((sound && sound->released) || (dsp && dsp->released))
        return RESULT_INVALID_HANDLE;

    // Nothing in the slot is touched before this point, so the early returns above have nothing to
    // undo. Failures from here on must go through EndChannelLocked.
    ChannelSlot& slot = m_Slots[index];
    slot.inUse = true;
    slot.group = m_Master;
    // The counter grows with each start, which is what lets stealing find the oldest channel.
    slot.playOrder = ++m_PlayCounter;
    slot.paused = paused;
    slot.priority = priority;
    if (sound)
    {
        slot.sound = sound;
        slot.mode = sound->mode;
        slot.frequency = sound->format.frequency;
        slot.loop = (sound->mode & MODE_LOOP_NORMAL) != 0;
        slot.is3D = (sound->mode & MODE_3D) != 0;
        slot.customRolloff = (sound->mode & MODE_3D_CUSTOMROLLOFF) != 0;
        // Each channel playing a compressed sample gets its own decoder over the sound's shared
        // bytes, so one sample can play on several channels at different places.
        if (sound->kind == SoundKind::CompressedSample)
        {
            std::unique_ptr<SoundDecoder> decoder;
            DecodeRequest request;
            request.suggestedType = sound->format.type;
            result = OpenSoundDecoder(MakeMemoryByteSource(sound->data, sound->dataBytes), request, decoder);
            if (result == RESULT_OK)
            {
                slot.cursor = new DecodeCursor(decoder.get(), sound->format.channels, sound->format.frames, 1024,
                                               MEMORY_STREAM_DECODE);
                // The cursor was given the raw decoder pointer; moving ownership into the slot
                // keeps that address valid for as long as the channel holds it.
                slot.ownDecoder = std::move(decoder);
                if (!slot.cursor->Valid())
                    result = RESULT_MEMORY;
            }
            if (result != RESULT_OK)
            {
                // Frees the claimed slot again and retires the decoder and cursor if they were
                // made. The caller's handle stays the empty one set before the call.
                EndChannelLocked(index);
                return result;
            }
        }
        else if (sound->cursor)
        {
            // The cursor stays the sound's property. Recording the handle in streamChannel is what
            // lets the next play of this stream find and end this channel.
            slot.cursor = sound->cursor;
            sound->streamChannel = HandleOf(index);
        }
    }
    else
    {
        slot.playedDSP = dsp;
        // A played unit has no recorded rate, so it runs at the mix rate of 44100.
        slot.frequency = float(kRate);
    }
    *channel = HandleOf(index);
    return RESULT_OK;
}

int MixerKit::System_playSound(System self, int channelIndex, Sound sound, bool paused, Channel* channel)
{
    Lock lock(m_Mutex);
    if (self != m_Self)
        return RESULT_INVALID_HANDLE;
    // Once this check has passed the handle is emptied, so a later failure leaves an empty handle
    // rather than a stale one. A wrong system returns earlier and leaves it untouched.
    if (!channel)
        return RESULT_INVALID_PARAM;
    *channel = Channel();
    SoundObject* object = FindSound(sound);
    // A sound still being built is refused just like an unknown one.
    if (!object || object->building)
        return RESULT_INVALID_HANDLE;
    return StartChannelLocked(channelIndex, object, nullptr, paused, channel);
}

int MixerKit::System_playDSP(System self, int channelIndex, DSP dsp, bool paused, Channel* channel)
{
    Lock lock(m_Mutex);
    if (self != m_Self)
        return RESULT_INVALID_HANDLE;
    if (!channel)
        return RESULT_INVALID_PARAM;
    *channel = Channel();
    DSPObject* object = FindDSP(dsp);
    if (!object)
        return RESULT_INVALID_HANDLE;
    return StartChannelLocked(channelIndex, nullptr, object, paused, channel);
}

// Declares lock and slot in the calling method and returns from it when the handle is stale. The
// lock lasts until that method returns, so slot stays valid unless the method waits in between.
#define CHANNEL_PROLOGUE()                                                                                             \
    Lock lock(m_Mutex);                                                                                                \
    ChannelSlot* slot = FindChannel(self);                                                                             \
    if (!slot)                                                                                                         \
        return RESULT_INVALID_HANDLE;

// The handle is checked before the pointer, so an ended channel gives RESULT_INVALID_HANDLE even
// when value is null.
#define CHANNEL_GETTER(name, type, expression)                                                                         \
    int MixerKit::Channel_##name(Channel self, type* value)                                                           \
    {                                                                                                                  \
        CHANNEL_PROLOGUE();                                                                                            \
        if (!value)                                                                                                    \
            return RESULT_INVALID_PARAM;                                                                               \
        *value = (expression);                                                                                         \
        return RESULT_OK;                                                                                              \
    }

int MixerKit::Channel_stop(Channel self)
{
    CHANNEL_PROLOGUE();
    StopChannelLocked(lock, self.index());
    return RESULT_OK;
}

int MixerKit::Channel_setPaused(Channel self, bool paused)
{
    CHANNEL_PROLOGUE();
    slot->paused = paused;
    return RESULT_OK;
}
CHANNEL_GETTER(getPaused, bool, slot->paused)

int MixerKit::Channel_isPlaying(Channel self, bool* playing)
{
    // A paused channel counts as playing. An ended one is reported through RESULT_INVALID_HANDLE,
    // and playing is then not written.
    CHANNEL_PROLOGUE();
    if (!playing)
        return RESULT_INVALID_PARAM;
    *playing = true;
    return RESULT_OK;
}

int MixerKit::Channel_setVolume(Channel self, float volume)
{
    CHANNEL_PROLOGUE();
    slot->volume = NonNegative(volume);
    return RESULT_OK;
}
CHANNEL_GETTER(getVolume, float, slot->volume)

int MixerKit::Channel_setFrequency(Channel self, float frequency)
{
    CHANNEL_PROLOGUE();
    slot->frequency = Finite(frequency);
    return RESULT_OK;
}
CHANNEL_GETTER(getFrequency, float, slot->frequency)

int MixerKit::Channel_setPan(Channel self, float pan)
{
    CHANNEL_PROLOGUE();
    slot->pan = Clamped(pan, -1.0f, 1.0f);
    return RESULT_OK;
}
CHANNEL_GETTER(getPan, float, slot->pan)

int MixerKit::Channel_setMute(Channel self, bool mute)
{
    CHANNEL_PROLOGUE();
    // Kept apart from the volume, so unmuting brings back the level set before, and getVolume is
    // unaffected. The plan multiplies the two.
    slot->mute = mute;
    return RESULT_OK;
}
CHANNEL_GETTER(getMute, bool, slot->mute)

int MixerKit::Channel_setPriority(Channel self, int priority)
{
    CHANNEL_PROLOGUE();
    if (priority < 0 || priority > 256)
        return RESULT_INVALID_PARAM;
    slot->priority = priority;
    return RESULT_OK;
}
CHANNEL_GETTER(getPriority, int, slot->priority)

int MixerKit::Channel_setMode(Channel self, unsigned mode)
{
    CHANNEL_PROLOGUE();
    // Contradictory pairs are refused before anything is written, so a failed call changes
    // nothing. A pair left out of mode keeps its current setting.
    if ((mode & MODE_LOOP_OFF) && (mode & MODE_LOOP_NORMAL))
        return RESULT_INVALID_PARAM;
    if ((mode & MODE_2D) && (mode & MODE_3D))
        return RESULT_INVALID_PARAM;
    if (mode & (MODE_LOOP_OFF | MODE_LOOP_NORMAL))
    {
        slot->loop = (mode & MODE_LOOP_NORMAL) != 0;
        // The old pair of bits is cleared before the new one is merged, so getMode never reports
        // both loop bits after this call.
        slot->mode = (slot->mode & ~unsigned(MODE_LOOP_OFF | MODE_LOOP_NORMAL)) |
                     (mode & (MODE_LOOP_OFF | MODE_LOOP_NORMAL));
    }
    // A played unit has no place in space of its own until it is made 3D.
    if (mode & (MODE_2D | MODE_3D))
    {
        slot->is3D = (mode & MODE_3D) != 0;
        slot->mode = (slot->mode & ~unsigned(MODE_2D | MODE_3D)) | (mode & (MODE_2D | MODE_3D));
    }
    if (mode & MODE_3D_CUSTOMROLLOFF)
    {
        slot->customRolloff = true;
        slot->mode |= MODE_3D_CUSTOMROLLOFF;
    }
    return RESULT_OK;
}
CHANNEL_GETTER(getMode, unsigned, slot->mode)

namespace
{
unsigned BytesPerFrame(const SoundObject* sound)
{
    // Indexed by the sound's format number, with entry 0 standing in for numbers outside 1 to 5.
    // Format 2 with two channels gives 2 × 2 = 4 bytes per frame.
    static const unsigned bytes[] = {4, 1, 2, 3, 4, 4};
    int format = sound->format.format;
    return bytes[(format >= 1 && format <= 5) ? format : 0] * unsigned(sound->format.channels);
}

// Uses the sound's own rate, not the channel's frequency, so positions in milliseconds refer to
// the recording and do not shift when the pitch changes.
double ChannelRate(const ChannelSlot& slot)
{
    return slot.sound ? slot.sound->format.frequency : double(MixerKit::kRate);
}
} // namespace

// Converts the position to frames first. At 44100, 500 ms becomes 22050. Byte positions round down
// to a whole frame: 1002 bytes at 4 per frame is frame 250. They need a sound, as a played unit
// has no sample format.
int MixerKit::Channel_setPosition(Channel self, unsigned position, unsigned positionType)
{
    CHANNEL_PROLOGUE();
    double frame;
    if (positionType == TIMEUNIT_PCM)
        frame = position;
    else if (positionType == TIMEUNIT_MS)
        frame = double(position) * ChannelRate(*slot) / 1000.0;
    else if (positionType == TIMEUNIT_PCMBYTES && slot->sound)
        frame = double(position / BytesPerFrame(slot->sound));
    else
        return RESULT_INVALID_PARAM;
    // The end itself is out of range: with 1000 frames, 999 is accepted and 1000 refused. A sound
    // whose frame count is not positive skips the check.
    if (slot->sound && slot->sound->format.frames > 0 && frame >= double(slot->sound->format.frames))
        return RESULT_INVALID_PARAM;
    slot->position = frame;
    // The plan carries this number too, so a position taken before the seek can be told from one
    // taken after it.
    ++slot->positionVersion;
    return RESULT_OK;
}

int MixerKit::Channel_getPosition(Channel self, unsigned* position, unsigned positionType)
{
    CHANNEL_PROLOGUE();
    if (!position)
        return RESULT_INVALID_PARAM;
    // The stored position can lie between two frames, so it is rounded down before conversion.
    double frame = std::floor(slot->position);
    if (positionType == TIMEUNIT_PCM)
        *position = unsigned(frame);
    else if (positionType == TIMEUNIT_MS)
        *position = unsigned(frame * 1000.0 / ChannelRate(*slot));
    else if (positionType == TIMEUNIT_PCMBYTES && slot->sound)
        *position = unsigned(frame) * BytesPerFrame(slot->sound);
    else
        return RESULT_INVALID_PARAM;
    return RESULT_OK;
}

int MixerKit::Channel_setDelay(Channel self, int delayType, unsigned delayHi, unsigned delayLo)
{
    CHANNEL_PROLOGUE();
    // The two halves form one 64-bit clock value: high 1 and low 5 give 4294967301. A value of
    // zero removes the delay, so zero cannot serve as a start or end time.
    uint64_t clock = (uint64_t(delayHi) << 32) | delayLo;
    if (delayType == DELAYTYPE_DSPCLOCK_START)
    {
        slot->hasDelayStart = clock != 0;
        slot->delayStart = clock;
    }
    else if (delayType == DELAYTYPE_DSPCLOCK_END)
    {
        slot->hasDelayEnd = clock != 0;
        slot->delayEnd = clock;
    }
    else
        return RESULT_INVALID_PARAM;
    return RESULT_OK;
}

int MixerKit::Channel_getDelay(Channel self, int delayType, unsigned* delayHi, unsigned* delayLo)
{
    CHANNEL_PROLOGUE();
    if (!delayHi || !delayLo)
        return RESULT_INVALID_PARAM;
    // A delay that is not set reads back as zero, matching the value that clears it in setDelay.
    uint64_t clock;
    if (delayType == DELAYTYPE_DSPCLOCK_START)
        clock = slot->hasDelayStart ? slot->delayStart : 0;
    else if (delayType == DELAYTYPE_DSPCLOCK_END)
        clock = slot->hasDelayEnd ? slot->delayEnd : 0;
    else
        return RESULT_INVALID_PARAM;
    *delayHi = unsigned(clock >> 32);
    *delayLo = unsigned(clock & 0xFFFFFFFFu);
    return RESULT_OK;
}

int MixerKit::Channel_set3DAttributes(Channel self, const Vector* position, const Vector* velocity)
{
    CHANNEL_PROLOGUE();
    // A null pointer leaves that attribute as it was, so position and velocity can be updated
    // separately.
    if (position)
        slot->position3D = Finite(*position);
    if (velocity)
        slot->velocity3D = Finite(*velocity);
    return RESULT_OK;
}

int MixerKit::Channel_get3DAttributes(Channel self, Vector* position, Vector* velocity)
{
    CHANNEL_PROLOGUE();
    if (position)
        *position = slot->position3D;
    if (velocity)
        *velocity = slot->velocity3D;
    return RESULT_OK;
}

int MixerKit::Channel_set3DMinMaxDistance(Channel self, float minDistance, float maxDistance)
{
    CHANNEL_PROLOGUE();
    // Both values are cleaned before they are compared. Equal distances pass; a maximum below the
    // minimum is refused and the old pair stays.
    float low = NonNegative(minDistance), high = NonNegative(maxDistance);
    if (high < low)
        return RESULT_INVALID_PARAM;
    slot->minDistance = low;
    slot->maxDistance = high;
    return RESULT_OK;
}

int MixerKit::Channel_get3DMinMaxDistance(Channel self, float* minDistance, float* maxDistance)
{
    CHANNEL_PROLOGUE();
    if (minDistance)
        *minDistance = slot->minDistance;
    if (maxDistance)
        *maxDistance = slot->maxDistance;
    return RESULT_OK;
}

int MixerKit::Channel_set3DConeSettings(Channel self, float insideAngle, float outsideAngle, float outsideVolume)
{
    CHANNEL_PROLOGUE();
    // The angles are limited one by one and not compared with each other.
    slot->coneInside = Clamped(insideAngle, 0.0f, 360.0f);
    slot->coneOutside = Clamped(outsideAngle, 0.0f, 360.0f);
    slot->coneOutsideVolume = Clamped(outsideVolume, 0.0f, 1.0f);
    return RESULT_OK;
}

int MixerKit::Channel_get3DConeSettings(Channel self, float* insideAngle, float* outsideAngle, float* outsideVolume)
{
    CHANNEL_PROLOGUE();
    if (insideAngle)
        *insideAngle = slot->coneInside;
    if (outsideAngle)
        *outsideAngle = slot->coneOutside;
    if (outsideVolume)
        *outsideVolume = slot->coneOutsideVolume;
    return RESULT_OK;
}

int MixerKit::Channel_set3DConeOrientation(Channel self, const Vector* orientation)
{
    CHANNEL_PROLOGUE();
    if (!orientation)
        return RESULT_INVALID_PARAM;
    slot->coneOrientation = Finite(*orientation);
    return RESULT_OK;
}
CHANNEL_GETTER(get3DConeOrientation, Vector, slot->coneOrientation)

int MixerKit::Channel_set3DDopplerLevel(Channel self, float level)
{
    CHANNEL_PROLOGUE();
    slot->dopplerLevel = Clamped(level, 0.0f, 5.0f);
    return RESULT_OK;
}
CHANNEL_GETTER(get3DDopplerLevel, float, slot->dopplerLevel)

int MixerKit::Channel_set3DPanLevel(Channel self, float level)
{
    CHANNEL_PROLOGUE();
    slot->panLevel = Clamped(level, 0.0f, 1.0f);
    return RESULT_OK;
}
CHANNEL_GETTER(get3DPanLevel, float, slot->panLevel)

int MixerKit::Channel_set3DSpread(Channel self, float angle)
{
    CHANNEL_PROLOGUE();
    slot->spread = Clamped(angle, 0.0f, 360.0f);
    return RESULT_OK;
}
CHANNEL_GETTER(get3DSpread, float, slot->spread)

int MixerKit::Channel_setChannelGroup(Channel self, ChannelGroup group)
{
    CHANNEL_PROLOGUE();
    GroupObject* object = FindGroup(group);
    if (!object)
        return RESULT_INVALID_HANDLE;
    slot->group = object;
    return RESULT_OK;
}
CHANNEL_GETTER(getChannelGroup, ChannelGroup, slot->group->self)

int MixerKit::Channel_setReverbProperties(Channel self, const ReverbChannelProperties* properties)
{
    CHANNEL_PROLOGUE();
    // The size must match exactly, so a structure filled in for another layout is refused before
    // it is copied.
    if (!properties || properties->cbsize != int(sizeof(ReverbChannelProperties)))
        return RESULT_INVALID_PARAM;
    slot->reverb = *properties;
    return RESULT_OK;
}
CHANNEL_GETTER(getReverbProperties, ReverbChannelProperties, slot->reverb)

int MixerKit::Channel_setUserData(Channel self, void* userData)
{
    CHANNEL_PROLOGUE();
    // A callback that may read the old value finishes first; none starts until it is changed.
    WaitForCallbacksLocked(lock, int(self.index()), -1, -1);
    // The wait may have released the lock and the channel may have ended meanwhile, so the earlier
    // slot pointer cannot be trusted and the handle is looked up again.
    slot = FindChannel(self);
    if (!slot)
        return RESULT_INVALID_HANDLE;
    slot->userData = userData;
    return RESULT_OK;
}
CHANNEL_GETTER(getUserData, void*, slot->userData)

int MixerKit::Channel_getCurrentSound(Channel self, Sound* sound)
{
    CHANNEL_PROLOGUE();
    // A channel playing a unit has no sound; it yields an empty handle with RESULT_OK, so callers
    // must check the handle too.
    if (!sound)
        return RESULT_INVALID_PARAM;
    *sound = slot->sound ? slot->sound->self : Sound();
    return RESULT_OK;
}
} // namespace AudioKit
