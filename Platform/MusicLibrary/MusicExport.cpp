/*
 * Writes a library song into a folder either byte for byte or as a 16-bit WAVE file. Both ways
 * check the file name, make the folder, fill a part file and rename it to its final name as the
 * last step. The conversion reads blocks of floats, mixes them to one or two channels, passes them
 * through a resampling stream and drains that stream into the output file. The path handed back is
 * set only after the rename has succeeded.
 */
#include "Platform/MusicLibrary/MusicExport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <sndfile.h>

#include "Platform/MusicLibrary/MusicLibrary.h"
#include "Runtime/Core/Math/FloatConversion.h"

namespace fs = std::filesystem;

namespace
{
// The rates a WAVE export takes: what SDL's stream and libsndfile both handle.
constexpr float kLowestRate = 1000.0f;
constexpr float kHighestRate = 384000.0f;
// Frames read and converted at a time.
constexpr sf_count_t kBlockFrames = 4096;

// Written beside the target under a name of its own and renamed over it when whole, so that a
// failure never leaves half a file (or spoils one of the same name).
struct PartFile
{
    // The parameter has been moved from by the time part is built, so part reads the member
    // through this->. Members are initialised in the order they are declared, so target has to
    // stay declared before part.
    explicit PartFile(fs::path target) : target(std::move(target)), part(this->target.string() + ".part") {}
    ~PartFile()
    {
        // Reached on each early return of an export and after a failed Keep. The error is dropped
        // because the part file may never have been made and a destructor must not throw.
        if (!kept)
        {
            std::error_code ignored;
            fs::remove(part, ignored);
        }
    }
    bool Keep(std::string& error)
    {
        std::error_code failure;
        // Both names lie in the same folder, so the rename stays on one file system and replaces
        // an older target in one step.
        fs::rename(part, target, failure);
        if (failure)
        {
            error = "the file " + target.string() + " cannot be written: " + failure.message();
            return false;
        }
        kept = true;
        return true;
    }
    fs::path target;
    fs::path part;
    bool kept = false;
};

bool MakeFolder(const std::string& folder, std::string& error)
{
    std::error_code failure;
    if (folder.empty())
    {
        error = "there is no documents folder";
        return false;
    }
    fs::create_directories(folder, failure);
    // An error counts only when there is no directory at that path afterwards.
    if (failure && !fs::is_directory(folder))
    {
        error = "the folder " + folder + " cannot be made: " + failure.message();
        return false;
    }
    return true;
}

struct SndfileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

struct StreamFreer
{
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using StreamHandle = std::unique_ptr<SDL_AudioStream, StreamFreer>;

// Takes what the stream has converted and writes it, up to `wanted` frames in all; false when the
// file refuses it.
bool Drain(SDL_AudioStream* stream, SNDFILE* out, int channels, std::vector<float>& buffer, sf_count_t wanted,
           sf_count_t& written)
{
    for (;;)
    {
        // SDL counts in bytes here: 32768 available bytes are 8192 floats, which are 4096 stereo
        // frames.
        const int available = SDL_AudioStreamAvailable(stream);
        if (available <= 0)
            return true;
        buffer.resize(size_t(available) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, buffer.data(), available);
        if (got <= 0)
            return true;
        sf_count_t frames = sf_count_t(size_t(got) / sizeof(float) / size_t(channels));
        // Caps the output at the wanted length. Once that is reached, frames is 0 and the loop
        // just empties the stream without writing.
        frames = std::min(frames, wanted - written);
        if (frames > 0 && sf_writef_float(out, buffer.data(), frames) != frames)
            return false;
        written += std::max<sf_count_t>(frames, 0);
    }
}
} // namespace

bool IsPlainExportName(const std::string& fileName, std::string& error)
{
    // Only the whole names "." and ".." are refused, so "a..b" passes. A NUL would end the path
    // early where it is handed on as a C string, and the extension would be lost.
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos ||
        fileName.find('\\') != std::string::npos || fileName.find('\0') != std::string::npos)
    {
        error = "the file name \"" + fileName + "\" is not a plain file name";
        return false;
    }
    return true;
}

bool ExportSongCopy(const MusicSong& song, const std::string& folder, const std::string& fileName, std::string& written,
                    std::string& error)
{
    if (!IsPlainExportName(fileName, error) || !MakeFolder(folder, error))
        return false;
    // For the name "a" the bytes go to "a.mov.part" first and become "a.mov" in Keep.
    PartFile file(fs::path(folder) / (fileName + ".mov"));
    std::error_code failure;
    // Overwriting lets a part file left behind by an interrupted run be replaced instead of
    // blocking the export.
    fs::copy_file(song.path, file.part, fs::copy_options::overwrite_existing, failure);
    if (failure)
    {
        error = "the song " + song.relativePath + " cannot be copied: " + failure.message();
        return false;
    }
    if (!file.Keep(error))
        return false;
    written = file.target.string();
    return true;
}

bool ExportSongAsWav(const MusicSong& song, const std::string& folder, const std::string& fileName, bool mono,
                     int bitDepth, float sampleRate, std::string& written, std::string& error)
{
    if (bitDepth != 16)
    {
        error = "a WAVE export has 16-bit samples, not " + std::to_string(bitDepth);
        return false;
    }
    // NaN compares false with both limits, so it needs the isfinite test. The settings are checked
    // before the folder is made, so a refused call leaves the disk as it was.
    if (!std::isfinite(sampleRate) || sampleRate < kLowestRate || sampleRate > kHighestRate)
    {
        error = "the sample rate " + std::to_string(sampleRate) + " is not between 1000 and 384000";
        return false;
    }
    if (!IsPlainExportName(fileName, error) || !MakeFolder(folder, error))
        return false;
    // The WAVE header and the stream take whole rates: 22050.4 becomes 22050.
    const int rate = FloatToIntSaturated(std::round(sampleRate));
    SF_INFO inInfo{};
    SndfileHandle in(sf_open(song.path.c_str(), SFM_READ, &inInfo));
    if (!in || inInfo.channels <= 0 || inInfo.samplerate <= 0)
    {
        error = "the song " + song.relativePath + " cannot be read: " + sf_strerror(in.get());
        return false;
    }
    const int channels = mono ? 1 : 2;
    // Must stay declared before the output handle: locals are destroyed in reverse order, so on a
    // failure the handle closes first and the part file is removed after that.
    PartFile file(fs::path(folder) / (fileName + ".wav"));
    SF_INFO outInfo{};
    outInfo.samplerate = rate;
    outInfo.channels = channels;
    outInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SndfileHandle out(sf_open(file.part.c_str(), SFM_WRITE, &outInfo));
    if (!out)
    {
        error = "the file " + file.target.string() + " cannot be written: " + sf_strerror(nullptr);
        return false;
    }
    // Full-scale floats clip instead of wrapping when they become 16-bit samples.
    sf_command(out.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The stream works on the channels already mixed for the output, so it changes the rate only.
    StreamHandle stream(SDL_NewAudioStream(AUDIO_F32SYS, Uint8(channels), inInfo.samplerate, AUDIO_F32SYS,
                                           Uint8(channels), rate));
    if (!stream)
    {
        error = std::string("the song cannot be resampled: ") + SDL_GetError();
        return false;
    }
    // One buffer is laid out in the song's channels, the other in the output's; both hold one
    // block of frames.
    std::vector<float> read(size_t(kBlockFrames) * size_t(inInfo.channels));
    std::vector<float> mixed(size_t(kBlockFrames) * size_t(channels));
    std::vector<float> converted;
    // The song's length at the new rate. SDL's resampler holds back the frames at its right edge
    // (a flush does not always give them up), so silence is fed after the song until the stream has
    // handed out that many, and nothing past them is done.
    const sf_count_t wanted = sf_count_t(std::llround(double(inInfo.frames) * double(rate) / double(inInfo.samplerate)));
    // Counts output frames, not input frames: a song of 88200 frames at 44100 Hz has 44100 wanted
    // frames at 22050 Hz. A song of no frames skips both the loop and the flush.
    sf_count_t done = 0;
    bool ended = false;
    // Only blocks of silence count towards the limit, so a song of any length is read through,
    // while a stream that never hands out enough frames cannot keep the loop running forever.
    for (int silentBlocks = 0; done < wanted && silentBlocks < 64;)
    {
        sf_count_t got = ended ? 0 : sf_readf_float(in.get(), read.data(), kBlockFrames);
        if (got <= 0)
        {
            ended = true;
            ++silentBlocks;
            got = kBlockFrames;
            // The buffer still holds samples of the last block read, which would otherwise be
            // heard again after the song's end.
            std::fill(read.begin(), read.end(), 0.0f);
        }
        // Mono is the mean of the song's channels; stereo keeps the first two (a mono song on both).
        for (sf_count_t f = 0; f < got; ++f)
        {
            const float* frame = &read[size_t(f) * size_t(inInfo.channels)];
            if (mono)
            {
                float sum = 0.0f;
                for (int c = 0; c < inInfo.channels; ++c)
                    sum += frame[c];
                // Dividing by the channel count keeps the mean within the song's own range: 0.5
                // and 0.1 give 0.3, where the bare sum of two loud channels could pass full scale.
                mixed[size_t(f)] = sum / float(inInfo.channels);
            }
            else
            {
                mixed[size_t(f) * 2] = frame[0];
                mixed[size_t(f) * 2 + 1] = inInfo.channels > 1 ? frame[1] : frame[0];
            }
        }
        // The length is in bytes: a full stereo block is 4096 × 2 × 4 = 32768. Draining after each
        // block keeps the stream from gathering the whole song in memory.
        if (SDL_AudioStreamPut(stream.get(), mixed.data(), int(size_t(got) * size_t(channels) * sizeof(float))) != 0 ||
            !Drain(stream.get(), out.get(), channels, converted, wanted, done))
        {
            error = "the song " + song.relativePath + " cannot be converted: " + SDL_GetError();
            return false;
        }
    }
    // A last try for frames the silence did not push out; the flush makes the stream convert what
    // it still holds.
    if (done < wanted &&
        (SDL_AudioStreamFlush(stream.get()) != 0 || !Drain(stream.get(), out.get(), channels, converted, wanted, done)))
    {
        error = "the song " + song.relativePath + " cannot be converted";
        return false;
    }
    if (sf_error(out.get()) != SF_ERR_NO_ERROR)
    {
        error = "the file " + file.target.string() + " cannot be written: " + sf_strerror(out.get());
        return false;
    }
    // Closing completes the WAVE header and writes out what is buffered, so it has to come before
    // the rename gives the file its final name.
    out.reset();
    if (!file.Keep(error))
        return false;
    written = file.target.string();
    return true;
}
