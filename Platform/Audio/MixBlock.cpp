// One block of the mix: plan under the lock, mix without it (calling the caller's callbacks through
// a gate that re-checks their object and marks them in flight), write positions and ends back.
#include <cmath>
#include <cstring>

#include "Platform/Audio/Effects/ReverbNetwork.h"
#include "Platform/Audio/MixerKit.h"
#include "Platform/Audio/Resample.h"
#include "Platform/Audio/SampleFormat.h"
#include "Platform/Audio/Spatial.h"

namespace AudioKit
{
// Gate::Enter and Gate::Leave call this on the thread that runs the callback, so it brackets the
// time spent in the caller's code.
void SetInsideCallback(bool inside);

// The work of one block. Plan and WriteBack hold the kit's mutex; the two steps between them use
// the copies in the plan and take the mutex only inside a Gate. The plan belongs to the kit, so
// passes over one kit must not overlap. Reusing it also keeps the vectors' capacity from block to
// block.
class MixPass
{
public:
    MixPass(MixerKit& kit, unsigned frames) : k(kit), plan(kit.m_Plan), n(frames) {}
    // The order matters: groups can be summed only after the channels have filled their buffers
    // and the reverb send, and positions are written back only once mixing has moved them.
    void Run(float* output)
    {
        Plan();
        MixChannels();
        MixGroups(output);
        WriteBack();
    }

private:
    // Guards one callback. It names what the callback depends on: a channel by slot and
    // generation, a sound, a unit. A negative channel or a null pointer leaves out that check. The
    // generation tells a slot that was stopped and taken again from the one that was planned.
    class Gate final : public CallbackGate
    {
    public:
        Gate(MixerKit& kit, int channel, uint32_t generation, SoundObject* sound, DSPObject* dsp)
            : k(kit), m_Channel(channel), m_Generation(generation), m_Sound(sound), m_DSP(dsp)
        {
        }
        // After true the callback may run and Leave must follow. After false neither may happen.
        // The lock ends on return, so the callback itself runs without the mutex.
        bool Enter() override
        {
            MixerKit::Lock lock(k.m_Mutex);
            if (m_Channel >= 0)
            {
                const ChannelSlot& slot = k.m_Slots[size_t(m_Channel)];
                if (!slot.inUse || slot.generation != m_Generation)
                    return false;
            }
            if (m_Sound && k.m_Sounds.Get(m_Sound->self) != m_Sound)
                return false;
            if (m_DSP && k.m_DSPs.Get(m_DSP->self) != m_DSP)
                return false;
            // Recorded under the same lock as the checks, so no other thread can get in between
            // and see the object as idle.
            k.m_InFlight.channel = m_Channel;
            k.m_InFlight.sound = m_Sound ? int(m_Sound->self.index()) : -1;
            k.m_InFlight.dsp = m_DSP ? int(m_DSP->self.index()) : -1;
            SetInsideCallback(true);
            return true;
        }
        void Leave() override
        {
            {
                // The inner scope gives up the mutex before the notification, so a woken thread
                // does not at once block on it again.
                MixerKit::Lock lock(k.m_Mutex);
                k.m_InFlight = MixerKit::InFlight();
                SetInsideCallback(false);
            }
            k.m_CallbackDone.notify_all();
        }

    private:
        MixerKit& k;
        int m_Channel;
        uint32_t m_Generation;
        SoundObject* m_Sound;
        DSPObject* m_DSP;
    };

    void Plan();
    void MixChannels();
    void MixChannel(PlannedChannel& c, const Listener& listener);
    void MixSample(PlannedChannel& c, SourceLayout layout, float gainLeft, float gainRight, float* out,
                   unsigned count);
    void MixCursor(PlannedChannel& c, SourceLayout layout, float gainLeft, float gainRight, double ratio, float* out,
                   unsigned count);
    void MixPlayedUnit(PlannedChannel& c, SourceLayout layout, float gainLeft, float gainRight, float* out,
                       unsigned begin, unsigned end);
    void MixGroups(float* output);
    void RunZoneReverb(float* master);
    void WriteBack();

    // For buffers that a caller's callback has written. A single NaN would otherwise spread into
    // each sum it is added to, up to the output.
    static void Sanitize(float* values, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            values[i] = Finite(values[i]);
    }

    MixerKit& k;
    MixPlan& plan;
    const unsigned n;
    // Source frames per output frame for the channel being mixed. MixChannel sets it before
    // MixSample reads it; MixCursor gets the same value as a parameter.
    double m_Ratio = 1.0;
};

// The group buffers, the reverb send and the units' outputs must already hold this many frames;
// the pass does not grow them.
void MixerKit::MixBlock(float* output, unsigned frames)
{
    MixPass(*this, frames).Run(output);
}

void MixPass::Plan()
{
    MixerKit::Lock lock(k.m_Mutex);
    // The plan keeps bare pointers to groups, units and sounds after the mutex is given up. This
    // flag stays set until WriteBack and tells other holders of the mutex that the pointers are in
    // use.
    k.m_MixerInBlock = true;
    plan.channels.clear();
    plan.groups.clear();
    plan.units.clear();
    plan.blockStart = k.m_Clock;
    plan.listenerPosition = k.m_ListenerPosition;
    plan.listenerVelocity = k.m_ListenerVelocity;
    plan.listenerForward = k.m_ListenerForward;
    plan.listenerUp = k.m_ListenerUp;
    plan.dopplerScale = k.m_DopplerScale;
    plan.rolloff = k.m_Rolloff;

    // Groups: the reverse of a walk that visits parents before children puts every group after
    // all of the groups below it, so each has its children's sums before it runs.
    plan.stack.clear();
    // The vector serves as a queue: visited moves forward and nothing is popped. A master M with
    // children A and B, and C below A, gives M, A, B, C; read backwards the plan is C, B, A, M.
    plan.stack.push_back(k.m_Master);
    size_t visited = 0;
    while (visited < plan.stack.size())
    {
        GroupObject* group = plan.stack[visited++];
        for (GroupObject* child : group->children)
            plan.stack.push_back(child);
    }
    for (size_t i = plan.stack.size(); i-- > 0;)
    {
        GroupObject* group = plan.stack[i];
        group->planIndex = int(plan.groups.size());
        // The parent is -1 for now, because a parent comes later in the plan and has no index of
        // this block yet. The loop after this one fills it in.
        PlannedGroup planned{group, -1, group->volume, uint32_t(plan.units.size()), uint32_t(group->units.size())};
        for (DSPObject* unit : group->units)
        {
            const bool runs = !unit->bypass && unit->active;
            // A bypassed or inactive unit keeps its entry with both pointers null, so that
            // firstUnit and unitCount still match the group's list.
            PlannedUnit entry{unit, runs ? unit->read : nullptr, runs ? unit->effect : nullptr, {}};
            std::memcpy(entry.parameters, unit->parameters, sizeof(entry.parameters));
            plan.units.push_back(entry);
        }
        plan.groups.push_back(planned);
    }
    for (PlannedGroup& group : plan.groups)
        group.parent = group.group->parent ? group.group->parent->planIndex : -1;

    // The zone of largest weight runs the zone reverb.
    plan.zoneActive = false;
    plan.zoneWeight = 0.0f;
    k.m_Reverbs.ForEach([&](ReverbObject* reverb) {
        if (!reverb->active)
            return;
        const Vector& p = reverb->position;
        const double dx = double(plan.listenerPosition.x) - p.x, dy = double(plan.listenerPosition.y) - p.y,
                     dz = double(plan.listenerPosition.z) - p.z;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        double weight;
        // Testing both bounds first keeps the division away from zero when minimum and maximum are
        // equal. With bounds of 10 and 30, a listener 15 away gets (30 - 15) / 20 = 0.75.
        if (d <= reverb->minDistance)
            weight = 1.0;
        else if (d >= reverb->maxDistance)
            weight = 0.0;
        else
            weight = (reverb->maxDistance - d) / (double(reverb->maxDistance) - reverb->minDistance);
        // The comparison is strict, so of two equal weights the first one visited stays.
        if (weight > 0.0 && float(weight) > plan.zoneWeight)
        {
            plan.zoneActive = true;
            plan.zoneWeight = float(weight);
            plan.zoneProperties = reverb->properties;
        }
    });

    for (uint32_t i = 0; i < k.m_Slots.size(); ++i)
    {
        const ChannelSlot& s = k.m_Slots[i];
        if (!s.inUse)
            continue;
        PlannedChannel c{};
        c.slot = i;
        c.generation = s.generation;
        c.sound = s.sound;
        c.dsp = s.playedDSP;
        c.playedRead = (s.playedDSP && !s.playedDSP->bypass && s.playedDSP->active) ? s.playedDSP->read : nullptr;
        c.cursor = s.cursor;
        c.group = s.group->planIndex;
        c.paused = s.paused;
        c.loop = s.loop;
        c.is3D = s.is3D;
        c.customRolloff = s.customRolloff;
        // Muting only takes the gain to zero; the channel goes on moving through its sound.
        c.volume = s.mute ? 0.0f : s.volume;
        c.frequency = s.frequency;
        c.pan = s.pan;
        c.position = s.position3D;
        c.velocity = s.velocity3D;
        c.minDistance = s.minDistance;
        c.dopplerLevel = s.dopplerLevel;
        c.panLevel = s.panLevel;
        c.spread = s.spread;
        c.x = s.position;
        // Lets WriteBack notice that the position was changed from outside during the block.
        c.positionVersion = s.positionVersion;
        c.hasStart = s.hasDelayStart;
        c.hasEnd = s.hasDelayEnd;
        c.start = s.delayStart;
        c.end = s.delayEnd;
        c.sendGain = float(MillibelGain(s.reverb.room));
        c.ended = false;
        plan.channels.push_back(c);
    }
}

void MixPass::MixChannels()
{
    // Channels and child groups add into these buffers, so each must start at zero, even for a
    // group that no channel plays in.
    for (PlannedGroup& group : plan.groups)
        std::memset(group.group->buffer.data(), 0, size_t(n) * MixerKit::kChannels * sizeof(float));
    if (plan.zoneActive)
        std::memset(k.m_ReverbSend.data(), 0, size_t(n) * MixerKit::kChannels * sizeof(float));
    const Listener listener{plan.listenerPosition, plan.listenerVelocity, plan.listenerForward, plan.listenerUp};
    for (PlannedChannel& c : plan.channels)
        MixChannel(c, listener);
}

void MixPass::MixChannel(PlannedChannel& c, const Listener& listener)
{
    if (c.paused)
        return;
    // The part of the block the channel plays in: from its start, up to its end.
    const uint64_t block = plan.blockStart;
    // Both are frames within the block. With 256 frames from clock 1024, a start of 1100 and an
    // end of 1200 give begin 76 and end 176. The differences are compared with n in 64 bits before
    // they are narrowed.
    unsigned begin = 0, end = n;
    if (c.hasStart && c.start > block)
        begin = c.start - block >= n ? n : unsigned(c.start - block);
    bool endsHere = false;
    if (c.hasEnd)
    {
        if (c.end <= block + begin)
        {
            c.ended = true;
            return;
        }
        // An end exactly on the block's far edge is left to the next block, which ends the channel
        // before mixing anything.
        if (c.end < block + n)
        {
            end = unsigned(c.end - block);
            endsHere = true;
        }
    }
    // A start beyond this block lands here: the channel stays silent, keeps its position and is
    // planned again next time.
    if (begin >= end)
        return;

    float gain = c.volume;
    float pan = c.pan;
    double ratio = double(c.frequency) / MixerKit::kRate;
    if (c.is3D)
    {
        const SourceView view = ViewFrom(listener, c.position);
        float distanceGain;
        if (c.customRolloff && plan.rolloff)
        {
            Gate gate(k, int(c.slot), c.generation, nullptr, nullptr);
            if (!gate.Enter())
                return; // stopped meanwhile
            distanceGain = plan.rolloff(Channel(&k, c.slot, c.generation), view.distance);
            gate.Leave();
            distanceGain = Finite(distanceGain);
        }
        else
            distanceGain = DistanceGain(view.distance, c.minDistance);
        gain *= distanceGain;
        pan = Pan3D(view, c.panLevel, c.spread, c.pan);
        ratio *= DopplerFactor(listener, view, c.velocity, plan.dopplerScale * c.dopplerLevel);
    }
    // A NaN or infinite step would spoil the position for good. With zero the channel stays on its
    // place for this block.
    if (!std::isfinite(ratio))
        ratio = 0.0;
    m_Ratio = ratio;

    const int sourceChannels = c.sound ? c.sound->format.channels : MixerKit::kChannels;
    // A 3D sound is a single point, so its two channels are averaged before panning. A flat stereo
    // sound keeps them apart and gets balance gains instead.
    const SourceLayout layout = sourceChannels == 1 ? SourceLayout::Mono
                                : c.is3D            ? SourceLayout::StereoSum
                                                    : SourceLayout::Stereo;
    const PanGains pans = layout == SourceLayout::Stereo ? StereoBalanceGains(pan) : MonoPanGains(pan);
    const float gainLeft = gain * pans.left, gainRight = gain * pans.right;
    // Points at frame begin, so the mixing functions count from zero.
    float* groupOut = plan.groups[size_t(c.group)].group->buffer.data() + size_t(begin) * MixerKit::kChannels;
    // With a zone reverb running the channel is mixed on its own first: its send is what it added.
    const bool sends = plan.zoneActive && c.sendGain > 0.0f;
    const size_t values = size_t(end - begin) * MixerKit::kChannels;
    float* out = groupOut;
    if (sends)
    {
        out = k.m_ChannelBlock.data() + size_t(begin) * MixerKit::kChannels;
        std::memset(out, 0, values * sizeof(float));
    }

    if (c.dsp)
        MixPlayedUnit(c, layout, gainLeft, gainRight, out, begin, end);
    else if (c.cursor)
        MixCursor(c, layout, gainLeft, gainRight, ratio, out, end - begin);
    else if (c.sound)
        MixSample(c, layout, gainLeft, gainRight, out, end - begin);
    if (sends)
    {
        float* send = k.m_ReverbSend.data() + size_t(begin) * MixerKit::kChannels;
        for (size_t i = 0; i < values; ++i)
        {
            groupOut[i] += out[i];
            send[i] += c.sendGain * out[i];
        }
    }
    // Set after mixing, so that the last partial block is still heard.
    if (endsHere)
        c.ended = true;
}

// Chooses the reader by sample format and the layout as a template argument, so both choices are
// made once per block and not per frame. The format's scale is folded into the gains, which lets
// the readers return stored values as they are.
void MixPass::MixSample(PlannedChannel& c, SourceLayout layout, float gainLeft, float gainRight, float* out,
                        unsigned count)
{
    const SoundObject& s = *c.sound;
    const float scale = SampleScale(s.format.format);
    const float gl = gainLeft * scale, gr = gainRight * scale;
    const unsigned stride = unsigned(s.format.channels);
    const uint64_t length = s.format.frames;
    auto run = [&](const auto& reader) {
        switch (layout)
        {
        case SourceLayout::Mono:
            ResampleAdd<SourceLayout::Mono>(reader, length, c.loop, c.x, m_Ratio, gl, gr, out, count, c.ended);
            break;
        case SourceLayout::Stereo:
            ResampleAdd<SourceLayout::Stereo>(reader, length, c.loop, c.x, m_Ratio, gl, gr, out, count, c.ended);
            break;
        case SourceLayout::StereoSum:
            ResampleAdd<SourceLayout::StereoSum>(reader, length, c.loop, c.x, m_Ratio, gl, gr, out, count, c.ended);
            break;
        }
    };
    switch (s.format.format)
    {
    case SOUND_FORMAT_PCM8: run(StoredReader<int8_t>{static_cast<const int8_t*>(s.data), stride}); break;
    case SOUND_FORMAT_PCM16: run(StoredReader<int16_t>{static_cast<const int16_t*>(s.data), stride}); break;
    case SOUND_FORMAT_PCM24: run(Int24Reader{static_cast<const unsigned char*>(s.data), stride}); break;
    case SOUND_FORMAT_PCM32: run(StoredReader<int32_t>{static_cast<const int32_t*>(s.data), stride}); break;
    // Any other format is read as float, so the stored data must be float in that case.
    default: run(StoredReader<float>{static_cast<const float*>(s.data), stride}); break;
    }
}

// Mixes from a decoder, one output frame at a time, blending the two source frames around the
// position. Each Fetch gets the gate, as decoding may need the caller's callbacks.
void MixPass::MixCursor(PlannedChannel& c, SourceLayout layout, float gainLeft, float gainRight, double ratio,
                        float* out, unsigned count)
{
    DecodeCursor& cursor = *c.cursor;
    // Only for streams does the gate also check the sound; for the other kinds it checks just the
    // channel.
    const bool stream = c.sound->kind == SoundKind::Stream || c.sound->kind == SoundKind::UserStream;
    Gate gate(k, int(c.slot), c.generation, stream ? c.sound : nullptr, nullptr);
    const int channels = c.sound->format.channels;
    auto frameAt = [&](uint64_t frame, float& left, float& right) {
        const float* values = nullptr;
        int result = cursor.Fetch(frame, values, gate);
        if (result != 0)
            return result;
        left = values[0];
        // A mono sound gives the same value twice, so the blending below need not tell the cases
        // apart.
        right = channels > 1 ? values[1] : values[0];
        return 0;
    };
    for (unsigned frame = 0; frame < count; ++frame)
    {
        float al = 0, ar = 0, bl = 0, br = 0;
        // Goes round again when a failed Fetch has made the length known: the range check then
        // wraps or ends the channel. If the length is still unknown after a failure, the channel
        // ends.
        for (;;)
        {
            const uint64_t length = cursor.Length();
            const bool known = length != DecodeCursor::kUnknownLength;
            if (c.x < 0.0 || (known && c.x >= double(length)))
            {
                if (!c.loop || !known || length == 0)
                {
                    c.ended = true;
                    return;
                }
                // fmod keeps the sign, so a negative position needs the length added. With length
                // 1000, 1000.25 becomes 0.25 and -0.25 becomes 999.75. A tiny negative value can
                // round up to 1000 itself, which is out of range and is set to 0.
                c.x = std::fmod(c.x, double(length));
                if (c.x < 0.0)
                    c.x += double(length);
                if (!(c.x < double(length)))
                    c.x = 0.0;
            }
            int result = frameAt(uint64_t(c.x), al, ar);
            if (result == RESULT_NOT_READY)
                return; // silence for the rest of the block; asked again next block
            if (result == 0)
                break;
            if (cursor.Length() == DecodeCursor::kUnknownLength)
            {
                c.ended = true;
                return;
            }
        }
        const uint64_t i = uint64_t(c.x);
        const float f = float(c.x - double(i));
        uint64_t j = i + 1;
        // A neighbour past a known end counts as end of file without asking the decoder. At
        // position 999.5 of 1000, a loop blends frame 999 with frame 0 half and half; without a
        // loop it blends with silence.
        int result = (cursor.Length() != DecodeCursor::kUnknownLength && j >= cursor.Length()) ? int(RESULT_FILE_EOF)
                                                                                            : frameAt(j, bl, br);
        if (result == RESULT_FILE_EOF)
        {
            bl = br = 0.0f;
            if (c.loop)
                result = frameAt(0, bl, br);
        }
        // Returns before the position moves, so the next block asks for the same place again.
        // After other failures the second frame stays at zero.
        if (result == RESULT_NOT_READY)
            return;
        const float l = al + f * (bl - al), r = ar + f * (br - ar);
        if (layout == SourceLayout::Mono)
        {
            out[2 * frame] += gainLeft * l;
            out[2 * frame + 1] += gainRight * l;
        }
        else if (layout == SourceLayout::Stereo)
        {
            out[2 * frame] += gainLeft * l;
            out[2 * frame + 1] += gainRight * r;
        }
        else
        {
            const float s = 0.5f * l + 0.5f * r;
            out[2 * frame] += gainLeft * s;
            out[2 * frame + 1] += gainRight * s;
        }
        c.x += ratio;
    }
}

// Renders the whole block even when only begin to end is heard, so the unit is always asked for n
// frames. A null playedRead, as for a bypassed unit, adds silence and still moves the position.
void MixPass::MixPlayedUnit(PlannedChannel& c, SourceLayout layout, float gainLeft, float gainRight, float* out,
                            unsigned begin, unsigned end)
{
    DSPObject& unit = *c.dsp;
    float* input = k.m_Silence.data();
    float* rendered = unit.output.data();
    const size_t values = size_t(n) * MixerKit::kChannels;
    // A played unit's input is silence; its output starts as its input.
    std::memset(input, 0, values * sizeof(float));
    std::memset(rendered, 0, values * sizeof(float));
    if (c.playedRead)
    {
        Gate gate(k, int(c.slot), c.generation, nullptr, &unit);
        if (!gate.Enter())
            return;
        DSPState state{&unit.self, nullptr};
        c.playedRead(&state, input, rendered, n, MixerKit::kChannels, MixerKit::kChannels);
        gate.Leave();
        Sanitize(rendered, values);
    }
    for (unsigned f = begin; f < end; ++f)
    {
        const float l = rendered[2 * f], r = rendered[2 * f + 1];
        float* o = out + size_t(f - begin) * 2;
        if (layout == SourceLayout::Stereo)
        {
            o[0] += gainLeft * l;
            o[1] += gainRight * r;
        }
        else
        {
            const float s = 0.5f * l + 0.5f * r;
            o[0] += gainLeft * s;
            o[1] += gainRight * s;
        }
    }
    // For a played unit the position counts output frames; the channel's frequency and Doppler
    // ratio have no effect here.
    c.x += double(end - begin);
}

// Works through the plan in order, children first. Each group's units change its buffer in place,
// one after another, before its volume is applied and it is added to its parent.
void MixPass::MixGroups(float* output)
{
    const size_t values = size_t(n) * MixerKit::kChannels;
    for (PlannedGroup& g : plan.groups)
    {
        float* buffer = g.group->buffer.data();
        // Only the master has no parent, and it comes last, so the send is complete by now. The
        // reverb goes in ahead of the master's own units and volume.
        if (g.parent < 0)
            RunZoneReverb(buffer);
        for (uint32_t u = 0; u < g.unitCount; ++u)
        {
            PlannedUnit& unit = plan.units[g.firstUnit + u];
            if (unit.effect)
            {
                // The kit's own units hold their parameters in range and stay finite on finite input.
                unit.effect->Process(unit.parameters, buffer, n);
                continue;
            }
            if (!unit.read)
                continue; // bypassed or inactive: passes its input
            Gate gate(k, -1, 0, nullptr, unit.dsp);
            // If the unit has gone meanwhile, the buffer passes on unchanged.
            if (!gate.Enter())
                continue;
            float* rendered = unit.dsp->output.data();
            // Filled with the input first, so a callback that writes nothing passes the sound
            // through.
            std::memcpy(rendered, buffer, values * sizeof(float));
            DSPState state{&unit.dsp->self, nullptr};
            unit.read(&state, buffer, rendered, n, MixerKit::kChannels, MixerKit::kChannels);
            gate.Leave();
            Sanitize(rendered, values);
            std::memcpy(buffer, rendered, values * sizeof(float));
        }
        const float volume = g.volume;
        if (g.parent >= 0)
        {
            float* parent = plan.groups[size_t(g.parent)].group->buffer.data();
            for (size_t i = 0; i < values; ++i)
                parent[i] += volume * buffer[i];
        }
        else
        {
            // Assigns where the other groups add, so whatever the caller had in output is
            // replaced.
            for (size_t i = 0; i < values; ++i)
                output[i] = Finite(volume * buffer[i]);
        }
    }
}

// Called in each block, active or not, because the change to inactive is what clears the old tail.
void MixPass::RunZoneReverb(float* master)
{
    if (!plan.zoneActive)
    {
        // A zone that comes back later starts from silence, not from an old tail.
        if (k.m_ZoneWasActive)
            k.m_ZoneReverb.Clear();
        k.m_ZoneWasActive = false;
        return;
    }
    // Configure runs only when the zone comes back or its properties differ. The weight is handed
    // to Process each time, so a moving listener alone causes no new setup.
    if (!k.m_ZoneWasActive || std::memcmp(&k.m_ZoneApplied, &plan.zoneProperties, sizeof(ReverbProperties)) != 0)
    {
        k.m_ZoneApplied = plan.zoneProperties;
        k.m_ZoneReverb.Configure(SettingsFromProperties(plan.zoneProperties));
    }
    k.m_ZoneWasActive = true;
    k.m_ZoneReverb.Process(k.m_ReverbSend.data(), master, n, 0.0, plan.zoneWeight, true);
}

void MixPass::WriteBack()
{
    MixerKit::Lock lock(k.m_Mutex);
    for (const PlannedChannel& c : plan.channels)
    {
        ChannelSlot& slot = k.m_Slots[c.slot];
        // The channel was stopped, or its slot taken by another, during the block; what was mixed
        // for it must not touch the newcomer.
        if (!slot.inUse || slot.generation != c.generation)
            continue;
        // With a different version, the position set during the block wins over the one mixing
        // reached.
        if (slot.positionVersion == c.positionVersion)
            slot.position = c.x;
        if (c.ended)
            k.EndChannelLocked(c.slot);
    }
    // Moved under the same lock as the positions, so other threads see both from the same block.
    // The next Plan takes it as blockStart.
    k.m_Clock += n;
    k.m_MixerInBlock = false;
}
} // namespace AudioKit
