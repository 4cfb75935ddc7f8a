/*
 * Computes a reverb from a mono sum of the input: shelving filters, a shared pre-delay, four
 * diffusers in series and eight lines that feed each other. Allocate comes first, since Process
 * and Clear use the buffers unchecked. Configure turns settings into gains, poles and lengths
 * without touching stored sound, so it can run between blocks. Process then carries each frame
 * through the whole chain, and the buffers, write positions and filter states keep the tail going
 * into the next block.
 */
#include "Platform/Audio/Effects/ReverbNetwork.h"

#include <cmath>
#include <cstring>

#include "Platform/Audio/AudioKit.h"
#include "Platform/Audio/Spatial.h"

namespace AudioKit
{
namespace
{
constexpr double kTwoPi = 6.283185307179586476925;
// The three ring sizes must stay powers of two, as positions wrap by masking, and longer than
// their longest read. Here that is 13230 + 4410 = 17640 frames for the late tail, against 13247
// for the right reflection.
constexpr unsigned kPreDelayFrames = 32768; // 0.4 s of reflections and reverb delay, and the taps
constexpr unsigned kLineFrames = 4096;
constexpr unsigned kDiffuserFrames = 512;
// Mutually prime lengths (frames at density 100): no two lines ring at a common period.
constexpr unsigned kBaseLength[ReverbNetwork::kLines] = {1433, 1601, 1867, 2053, 2251, 2399, 2617, 2797};
constexpr unsigned kDiffuserLength[4] = {142, 107, 379, 277};
// The two sign patterns are orthogonal (their products sum to 0), so left and right draw different
// mixes from the same eight lines.
constexpr double kLeft[ReverbNetwork::kLines] = {1, -1, 1, -1, 1, -1, 1, -1};
constexpr double kRight[ReverbNetwork::kLines] = {1, 1, -1, -1, 1, 1, -1, -1};
// The right reflection tap lies a little after the left one, so the two sides differ.
constexpr unsigned kRightTapOffset = 17;

// The clearing matters because the first reads reach positions that have not been written yet.
bool Zeroed(KitFloats& buffer, size_t count)
{
    if (!buffer.Allocate(count, MEMORY_DSP_BUFFER))
        return false;
    std::memset(buffer.data(), 0, count * sizeof(float));
    return true;
}

// The feedback factor of a one-pole low-pass with its corner near the given frequency; nearer 1
// means a lower corner.
double Pole(double frequency)
{
    return std::exp(-kTwoPi * frequency / kEffectRate);
}

unsigned Frames(double seconds)
{
    return unsigned(std::lround(seconds * kEffectRate));
}

// Keeps fading tails from circulating in the float buffers as denormals, which are slow to compute
// with.
float Flushed(double value)
{
    return std::fabs(value) < 1e-25 ? 0.0f : float(value);
}
} // namespace

// For example, −2000 gives 0.1 and 200 gives about 1.26. The floor returns an exact 0, which
// Configure relies on when it compares gains with 0.0.
double MillibelGain(double millibels)
{
    return millibels <= -10000.0 ? 0.0 : std::pow(10.0, millibels / 2000.0);
}

ReverbSettings SettingsFromProperties(const ReverbProperties& p)
{
    ReverbSettings s;
    s.room = float(p.room);
    s.roomHF = float(p.roomHF);
    s.roomLF = float(p.roomLF);
    s.decayTime = p.decayTime;
    s.decayHFRatio = p.decayHFRatio;
    s.reflections = float(p.reflections);
    s.reflectionsDelay = p.reflectionsDelay;
    s.reverb = float(p.reverb);
    s.reverbDelay = p.reverbDelay;
    s.hfReference = p.hfReference;
    s.lfReference = p.lfReference;
    s.diffusion = p.diffusion;
    s.density = p.density;
    return s;
}

// On false, buffers made before the failure are still held until Free resets them.
bool ReverbNetwork::Allocate()
{
    m_PreWrite = 0;
    for (unsigned& w : m_LineWrite)
        w = 0;
    for (unsigned& w : m_DiffuserWrite)
        w = 0;
    for (double& state : m_LineState)
        state = 0.0;
    m_InputLow = m_InputHigh = 0.0;
    if (!Zeroed(m_PreDelay, kPreDelayFrames))
        return false;
    for (KitFloats& line : m_Lines)
        if (!Zeroed(line, kLineFrames))
            return false;
    for (KitFloats& diffuser : m_Diffusers)
        if (!Zeroed(diffuser, kDiffuserFrames))
            return false;
    // Gives the lines their lengths and gains, so Process can run before an owner passes its own
    // settings.
    Configure(ReverbSettings());
    return true;
}

void ReverbNetwork::Free()
{
    m_PreDelay.Reset();
    for (KitFloats& line : m_Lines)
        line.Reset();
    for (KitFloats& diffuser : m_Diffusers)
        diffuser.Reset();
}

// Settings and write positions stay as they are: a ring of zeros reads the same from any position.
void ReverbNetwork::Clear()
{
    std::memset(m_PreDelay.data(), 0, m_PreDelay.size() * sizeof(float));
    for (KitFloats& line : m_Lines)
        std::memset(line.data(), 0, line.size() * sizeof(float));
    for (KitFloats& diffuser : m_Diffusers)
        std::memset(diffuser.data(), 0, diffuser.size() * sizeof(float));
    for (double& state : m_LineState)
        state = 0.0;
    m_InputLow = m_InputHigh = 0.0;
}

void ReverbNetwork::Configure(const ReverbSettings& s)
{
    m_RoomGain = MillibelGain(Clamped(s.room, -10000, 0));
    m_RoomHFGain = MillibelGain(Clamped(s.roomHF, -10000, 0));
    m_RoomLFGain = MillibelGain(Clamped(s.roomLF, -10000, 0));
    m_ReflectionsGain = MillibelGain(Clamped(s.reflections, -10000, 1000));
    m_ReverbGain = MillibelGain(Clamped(s.reverb, -10000, 2000));
    // Nothing wet can be heard if the room is at its floor, or if reflections and reverb both are;
    // Process then takes its short path.
    m_Silent = m_RoomGain == 0.0 || (m_ReflectionsGain == 0.0 && m_ReverbGain == 0.0);
    const double decay = Clamped(s.decayTime, 0.1f, 20.0f);
    const double ratio = Clamped(s.decayHFRatio, 0.1f, 2.0f);
    m_ReflectionsDelay = Frames(Clamped(s.reflectionsDelay, 0.0f, 0.3f));
    // Counted from the input, not from the reflections: the default 0.007 s and 0.011 s give 309 +
    // 485 = 794 frames.
    m_LateDelay = m_ReflectionsDelay + Frames(Clamped(s.reverbDelay, 0.0f, 0.1f));
    m_HFPole = Pole(Clamped(s.hfReference, 20.0f, 20000.0f));
    m_InputHFPole = m_HFPole;
    m_LFPole = Pole(Clamped(s.lfReference, 20.0f, 10000.0f));
    // At most 0.7: the diffusers feed back by this factor, so it has to stay below 1 for them to
    // die away.
    m_Diffusion = 0.7 * Clamped(s.diffusion, 0.0f, 100.0f) / 100.0;
    // Density sets the lines' lengths: half of them at 0, all at 100.
    const double scale = 0.5 + 0.5 * Clamped(s.density, 0.0f, 100.0f) / 100.0;
    double meanLength = 0.0;
    for (int i = 0; i < kLines; ++i)
    {
        // At density 0 the first line has 1433 × 0.5 = 716.5, rounded to 717 frames. The gains
        // below use the rounded length, so the decay time holds at each density.
        m_LineLength[i] = unsigned(std::lround(kBaseLength[i] * scale));
        meanLength += m_LineLength[i] / double(kLines);
        // A loop of m frames loses 60 dB per decay time: gain 10^(−3m ÷ (Fs·T)).
        m_LowGain[i] = std::pow(10.0, -3.0 * m_LineLength[i] / (kEffectRate * decay));
        // With the default decay of 1.49 s and ratio of 0.83, the 1433-frame line gets a low gain
        // of about 0.860 and a high gain of about 0.834. A ratio above 1 makes the high gain the
        // larger one, still below 1.
        m_HighGain[i] = std::pow(10.0, -3.0 * m_LineLength[i] / (kEffectRate * decay * ratio));
    }
    // The tail's level does not grow with its length: the loop's steady energy is 1 ÷ (1 − g²).
    const double meanGain = std::pow(10.0, -3.0 * meanLength / (kEffectRate * decay));
    // At the defaults the mean length is 2127.25 frames, the mean gain about 0.80 and the scale
    // about 0.21.
    m_OutputScale = std::sqrt((1.0 - meanGain * meanGain) / kLines);
}

void ReverbNetwork::Process(const float* input, float* output, unsigned frames, double dry, double wetScale,
                            bool accumulate)
{
    // The lines stand still on this path, so a tail they hold resumes where it stopped unless
    // Clear is called first.
    if (m_Silent || wetScale == 0.0)
    {
        for (unsigned i = 0; i < 2 * frames; ++i)
            output[i] = float((accumulate ? double(output[i]) : 0.0) + dry * input[i]);
        return;
    }
    float* pre = m_PreDelay.data();
    const double late = m_ReverbGain * m_OutputScale;
    for (unsigned f = 0; f < frames; ++f)
    {
        const double inLeft = input[2 * f], inRight = input[2 * f + 1];
        // The room's level and its two shelves act on what enters the room.
        double x = 0.5 * (inLeft + inRight) * m_RoomGain;
        // Each shelf splits off a band and adds it back times (gain − 1): gain 1 changes nothing,
        // gain 0 removes the band. The HF shelf works on the result of the LF one.
        m_InputLow = (1.0 - m_LFPole) * x + m_LFPole * m_InputLow;
        x += (m_RoomLFGain - 1.0) * m_InputLow;
        m_InputHigh = (1.0 - m_InputHFPole) * x + m_InputHFPole * m_InputHigh;
        x += (m_RoomHFGain - 1.0) * (x - m_InputHigh);
        // Stored before the taps are read, because both delays may be 0 and must then find this
        // very frame.
        pre[m_PreWrite] = Flushed(x);

        const unsigned mask = kPreDelayFrames - 1;
        const double reflectLeft = pre[(m_PreWrite - m_ReflectionsDelay) & mask] * m_ReflectionsGain;
        const double reflectRight = pre[(m_PreWrite - m_ReflectionsDelay - kRightTapOffset) & mask] * m_ReflectionsGain;
        // Read before the write position moves on; after it, the delay would be one frame short.
        double v = pre[(m_PreWrite - m_LateDelay) & mask];
        m_PreWrite = (m_PreWrite + 1) & mask;

        for (int d = 0; d < kDiffusers; ++d)
        {
            float* buffer = m_Diffusers[d].data();
            const unsigned w = m_DiffuserWrite[d];
            const double delayed = buffer[(w - kDiffuserLength[d]) & (kDiffuserFrames - 1)];
            // An all-pass step: it smears the sound in time but leaves the level of each frequency
            // alone. At diffusion 0 the four steps are plain delays, 142 + 107 + 379 + 277 = 905
            // frames in all.
            const double inner = v + m_Diffusion * delayed;
            v = -m_Diffusion * inner + delayed;
            buffer[w] = Flushed(inner);
            m_DiffuserWrite[d] = (w + 1) & (kDiffuserFrames - 1);
        }

        double filtered[kLines];
        double sum = 0.0, left = 0.0, right = 0.0;
        for (int i = 0; i < kLines; ++i)
        {
            // All eight lines are read and filtered before one is written, since the feedback
            // below needs their complete sum.
            const double o = m_Lines[i].data()[(m_LineWrite[i] - m_LineLength[i]) & (kLineFrames - 1)];
            // Shelf h + (g − h)·lowpass: g below the HF reference, h above; first order, so its
            // gain lies between the two and the loop stays below 1.
            m_LineState[i] = (1.0 - m_HFPole) * o + m_HFPole * m_LineState[i];
            filtered[i] = m_HighGain[i] * o + (m_LowGain[i] - m_HighGain[i]) * m_LineState[i];
            sum += filtered[i];
            left += kLeft[i] * filtered[i];
            right += kRight[i] * filtered[i];
        }
        // This mixing keeps the energy, so the line gains alone set the decay. If one line holds 1
        // and the rest 0, it gets 0.75 and the other seven −0.25: 0.5625 + 7 × 0.0625 = 1.
        const double householder = 2.0 / kLines * sum;
        for (int i = 0; i < kLines; ++i)
        {
            const unsigned w = m_LineWrite[i];
            // The diffused input enters with alternating signs, the same pattern as kLeft.
            m_Lines[i].data()[w] = Flushed(filtered[i] - householder + ((i & 1) ? -v : v));
            m_LineWrite[i] = (w + 1) & (kLineFrames - 1);
        }
        const double wetLeft = reflectLeft + late * left, wetRight = reflectRight + late * right;
        const double baseLeft = accumulate ? double(output[2 * f]) : 0.0;
        const double baseRight = accumulate ? double(output[2 * f + 1]) : 0.0;
        output[2 * f] = float(baseLeft + dry * inLeft + wetScale * wetLeft);
        output[2 * f + 1] = float(baseRight + dry * inRight + wetScale * wetRight);
    }
}
} // namespace AudioKit
