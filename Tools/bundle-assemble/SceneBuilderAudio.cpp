/*
 * Turns the audio parts of a JSON description into clips, resource entries, audio sources and
 * filters. Clips stores what it makes in m_Clips by name, and Resources and AudioSourceFrom look
 * clips up there, so it has to run before them; Resources likewise needs m_Prefabs and
 * m_FontDefinitions filled. Single sound files and numbered runs share the path through
 * SoundFileBytes and ClipAsset. The component methods start from a component reset to its
 * defaults, so a number left out keeps its default. A problem is reported through
 * m_Description.Fail with its place in the description, and the method returns at once.
 */
#include "Tools/bundle-assemble/SceneBuilder.h"

#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/TextAsset.h"
#include "Tools/bundle-assemble/SampleAudio.h"

namespace SceneBuilding
{
// Clips: a file of the source folder as it is, or a sine the tool writes as a 16-bit WAV.
bool SceneBuilder::Clips(const json& root)
{
    return Entries(root, "clips", [&](const json& entry, const std::string& where) {
        std::string name;
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        if (!m_Description.Text(entry, "name", where, name))
            return false;
        // The name is the key under which resources and audio sources find the clip. A second clip
        // of the same name would replace the first in the map, so it is refused before any asset
        // is made.
        if (name.empty() || m_Clips.count(name))
            return m_Description.Fail(where + ".name", "must be a name no other clip has, got '" + name + "'");
        bool threeD = true;
        int loadMode = AudioClip::kDecompressOnLoad;
        // Both keys may be missing: "3D" then stays true and the load mode stays
        // kDecompressOnLoad. "stream" is the load mode as a number, not a flag.
        if (!OptionalFlag(entry, "3D", where, threeD) ||
            (entry.contains("stream") && !WholeNumber(entry, "stream", where, 0, 2, loadMode)))
            return false;
        std::vector<UInt8> bytes;
        int type = 0;
        // Equal answers mean that both keys are there or neither is, so this one test refuses both
        // cases.
        if (entry.contains("file") == entry.contains("tone"))
            return m_Description.Fail(where, "needs either a \"file\" or a \"tone\"");
        if (entry.contains("file"))
        {
            std::string file;
            if (!m_Description.Text(entry, "file", where, file) || !SoundFileBytes(file, where + ".file", bytes, type))
                return false;
        }
        else
        {
            const json& tone = entry["tone"];
            ToneDescription sine;
            if (!tone.is_object())
                return m_Description.Fail(where + ".tone", "must be an object");
            const std::string at = where + ".tone";
            // These limits also bound the size of a tone: 60 seconds at 192000 samples a second on
            // 8 channels is 92,160,000 samples, or 184,320,000 bytes of 16-bit data.
            if (!Ranged(tone, "frequency", at, 0.0, true, 100000.0, sine.frequency) ||
                !Ranged(tone, "seconds", at, 0.0, true, 60.0, sine.seconds) ||
                !WholeNumber(tone, "rate", at, 1, 192000, sine.rate) ||
                !WholeNumber(tone, "channels", at, 1, 8, sine.channels) ||
                !Ranged(tone, "amplitude", at, 0.0, false, 1.0, sine.amplitude))
                return false;
            bytes = ToneWavBytes(sine);
            // No bytes at all is how a failed tone shows itself here.
            if (bytes.empty())
                return m_Description.Fail(at, "could not be written as a WAV");
            // No file of this name is opened. Only its extension counts, so that a tone gets the
            // same type as a WAV file from the source folder.
            type = AudioClip::SoundTypeFromExtension("tone.wav");
        }
        // The map keeps a pointer, so every source or resource that names this clip shares the one
        // asset.
        m_Clips[name] = ClipAsset(name, bytes, type, threeD, loadMode);
        return true;
    });
}

// A sound file of the source folder as it is; the type comes from its extension.
bool SceneBuilder::SoundFileBytes(const std::string& file, const std::string& where, std::vector<UInt8>& bytes, int& type)
{
    std::string why, text;
    fs::path path;
    // The name is resolved against the source folder first; a name that does not resolve is
    // refused before the disk is read.
    if (!SourceFile(m_Source, file, path))
        return m_Description.Fail(where, "must name a file inside the source folder, got '" + file + "'");
    if (!fs::is_regular_file(path) || !ReadText(path, text))
        return m_Description.Fail(where, "'" + file + "' cannot be read from " + path.string());
    // Tested apart from the read above, so that an empty file gets its own message and ClipAsset
    // is not handed a clip without data.
    if (text.empty())
        return m_Description.Fail(where, "'" + file + "' is empty");
    // Copied through iterators, not as a C string: sound data may hold zero bytes, and a C string
    // would end at the first.
    bytes.assign(text.begin(), text.end());
    type = AudioClip::SoundTypeFromExtension(file);
    // The type has to be set before this check, which takes it along with the bytes. On failure
    // the text in why is put straight after the file name, so it has to read as the rest of that
    // sentence.
    if (!OpensAsSound(bytes, type, why))
        return m_Description.Fail(where, "'" + file + "' " + why);
    return true;
}

// Makes the asset for Clips and for ClipRun, both of which have already refused empty data. The
// reset comes before the setters, as it would otherwise undo what they store.
AudioClip* SceneBuilder::ClipAsset(const std::string& name, const std::vector<UInt8>& bytes, int type, bool threeD, int loadMode)
{
    auto* clip = Asset<AudioClip>(kMemAudio);
    clip->ResetToDefaults();
    clip->SetName(name.c_str());
    // The format stays 0: the sound fills it in when the application loads the clip.
    clip->SetFileFields(0, type, threeD, false, loadMode);
    // The clip gets its own copy of the bytes; the caller's vector may go away afterwards.
    clip->GetAudioDataForWriting().assign(bytes.data(), bytes.data() + bytes.size());
    return clip;
}

// What scripts load by path (Resources.Load): a text asset holding a file's bytes, a clip of the
// description, or a numbered run of clips made from numbered sound files.
bool SceneBuilder::Resources(const json& root)
{
    return Entries(root, "resources", [&](const json& entry, const std::string& where) {
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        // A pattern makes the entry a run, whatever else it holds: a "path" beside it is not read.
        if (entry.contains("pathPattern"))
            return ClipRun(entry, where);
        std::string path;
        // NewResourcePath reserves the path while checking it, so it must be called once for each
        // resource; a second call with the same path would fail.
        if (!m_Description.Text(entry, "path", where, path) || !NewResourcePath(path, where + ".path"))
            return false;
        if (entry.contains("prefab"))
        {
            // A value that is no string is turned into end(), because get<std::string>() on it
            // would throw. It then fails with the same message as an unknown name.
            auto found = entry["prefab"].is_string() ? m_Prefabs.find(entry["prefab"].get<std::string>()) : m_Prefabs.end();
            if (found == m_Prefabs.end() || entry.contains("textAsset") || entry.contains("clip"))
                return m_Description.Fail(where + ".prefab", "must name a prefab of the description (and stand alone), got " +
                                                             entry["prefab"].dump());
            // The resource points at the prefab's root object itself; no new asset is made for it.
            m_Resources.push_back({path, found->second});
            return true;
        }
        if (entry.contains("fontOf"))
        {
            auto found = entry["fontOf"].is_string() ? m_FontDefinitions.find(entry["fontOf"].get<std::string>())
                                                     : m_FontDefinitions.end();
            if (found == m_FontDefinitions.end() || entry.contains("textAsset") || entry.contains("clip"))
                return m_Description.Fail(where + ".fontOf", "must name a bitmap font texture of the description (and stand "
                                                             "alone), got " + entry["fontOf"].dump());
            // Unlike a clip or a prefab, the font definition is wrapped in a new text asset for
            // each entry, so two paths with the same "fontOf" get separate assets.
            auto* text = Asset<TextAsset>(kMemBaseObject);
            // The asset is named by the last part of its path, extension included:
            // "Fonts/Small.txt" gives "Small.txt".
            text->SetName(fs::path(path).filename().string().c_str());
            text->AssignScript(found->second);
            m_Resources.push_back({path, text});
            return true;
        }
        // Prefabs and fonts have returned by now, so exactly one of these two keys has to be
        // there. Equal answers mean both or neither.
        if (entry.contains("textAsset") == entry.contains("clip"))
            return m_Description.Fail(where, "needs either a \"textAsset\", a \"clip\", a \"prefab\" or a \"fontOf\"");
        if (entry.contains("clip"))
        {
            auto found = entry["clip"].is_string() ? m_Clips.find(entry["clip"].get<std::string>()) : m_Clips.end();
            if (found == m_Clips.end())
                return m_Description.Fail(where + ".clip", "must name a clip of the description, got " + entry["clip"].dump());
            m_Resources.push_back({path, found->second});
            return true;
        }
        // What is left is a text asset read from a file. There is no test for an empty file here,
        // as there is for sounds in SoundFileBytes.
        std::string file, bytes;
        fs::path source;
        if (!m_Description.Text(entry, "textAsset", where, file))
            return false;
        if (!SourceFile(m_Source, file, source))
            return m_Description.Fail(where + ".textAsset", "must name a file inside the source folder, got '" + file + "'");
        if (!fs::is_regular_file(source) || !ReadText(source, bytes))
            return m_Description.Fail(where + ".textAsset", "'" + file + "' cannot be read from " + source.string());
        auto* text = Asset<TextAsset>(kMemBaseObject);
        text->SetName(fs::path(path).filename().string().c_str());
        // The bytes as they are: ROM images are no text.
        text->AssignScript(bytes);
        m_Resources.push_back({path, text});
        return true;
    });
}

// {"pathPattern": "Sounds/Game/{n}", "clipFiles": "Sounds/{n}.wav", "first", "last", "3D", "stream",
// "fileOffset"}: for each n from first to last, a clip named by its path from the file of number
// n + fileOffset (0 when absent: a session that names a family of sounds by their index in it).
bool SceneBuilder::ClipRun(const json& entry, const std::string& where)
{
    std::string pathPattern, filePattern;
    int first = 0, last = 0, loadMode = AudioClip::kDecompressOnLoad, fileOffset = 0;
    bool threeD = true;
    // The order of these reads matters: the bounds of "last" are built from "first", so "first"
    // has to be read before it. With "first" 5, "last" is held between 5 and 100005, which keeps a
    // mistyped number from starting an enormous run.
    if (!m_Description.Text(entry, "pathPattern", where, pathPattern) ||
        !m_Description.Text(entry, "clipFiles", where, filePattern) ||
        !WholeNumber(entry, "first", where, 0, 1000000, first) ||
        !WholeNumber(entry, "last", where, first, first + 100000, last) || !OptionalFlag(entry, "3D", where, threeD) ||
        (entry.contains("stream") && !WholeNumber(entry, "stream", where, 0, 2, loadMode)) ||
        (entry.contains("fileOffset") && !WholeNumber(entry, "fileOffset", where, 0, 1000000, fileOffset)))
        return false;
    const std::string marker = "{n}";
    // A path without the marker would be the same for each number and be refused as taken at the
    // second clip; a file pattern without it would put one sound under all the paths.
    if (pathPattern.find(marker) == std::string::npos || filePattern.find(marker) == std::string::npos)
        return m_Description.Fail(where, "needs {n} in both \"pathPattern\" and \"clipFiles\"");
    // Replaces each marker in its own copy of the pattern, without leading zeros:
    // "Sounds/{n}/{n}.wav" with 12 gives "Sounds/12/12.wav". The search can go on from the same
    // position because the digits put there never form a new marker.
    auto numbered = [&](std::string pattern, int n) {
        for (size_t at = pattern.find(marker); at != std::string::npos; at = pattern.find(marker, at))
            pattern.replace(at, marker.size(), std::to_string(n));
        return pattern;
    };
    // Both ends belong to the run, so equal "first" and "last" make one clip.
    for (int n = first; n <= last; ++n)
    {
        const std::string path = numbered(pathPattern, n);
        std::vector<UInt8> bytes;
        int type = 0;
        // The offset moves the file number only. With "fileOffset" 10, the path numbered 3 gets
        // the file numbered 13.
        if (!NewResourcePath(path, where + ".pathPattern") ||
            !SoundFileBytes(numbered(filePattern, n + fileOffset), where + ".clipFiles", bytes, type))
            return false;
        // The clip is reachable by its resource path alone: it is not entered in m_Clips, so the
        // "clip" key of a source or a resource cannot name it.
        m_Resources.push_back({path, ClipAsset(fs::path(path).filename().string(), bytes, type, threeD, loadMode)});
    }
    return true;
}

// Scripts find resources by the lower-cased path, so two paths that differ in case only are one.
bool SceneBuilder::NewResourcePath(const std::string& path, const std::string& where)
{
    const std::string key = LowerResourcePath(path);
    // The insert tests and reserves in one step. After "Sounds/Hit", the path "sounds/hit" gives
    // the same key and is refused. The test for an empty path comes first, so that no empty key is
    // stored.
    if (path.empty() || !m_ResourceKeys.insert(key).second)
        return m_Description.Fail(where, "must be a path no other resource has, got '" + path + "'");
    return true;
}

// A source on a clip of the description; what the entry does not give keeps the source's default.
// Only the keys given; the numbers in the filter's own ranges (its consistency check holds them).
bool SceneBuilder::FilterNumbers(const json& entry, const std::string& where, const char* what,
                                 std::initializer_list<std::pair<const char*, float*>> numbers)
{
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    // Unknown keys are refused before any number is read, so a misspelt key is an error and not a
    // default kept without notice.
    for (const auto& item : entry.items())
        if (std::none_of(numbers.begin(), numbers.end(), [&](const auto& n) { return item.key() == n.first; }))
            return m_Description.Fail(where + "." + item.key(), std::string("is not a key of ") + what);
    // A number that is not given leaves its variable alone. Callers therefore have to load the
    // defaults into the variables before the call.
    for (const auto& [key, value] : numbers)
        if (entry.contains(key) && !m_Description.Number(entry, key, where, *value))
            return false;
    return true;
}

bool SceneBuilder::LowPassFilterFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    auto* filter = SceneObject<AudioLowPassFilter>(kMemAudio);
    filter->ResetToDefaults();
    // Loaded from the reset filter, so that writing them back below changes nothing for keys the
    // entry leaves out.
    float cutoff = filter->GetCutoffFrequency(), q = filter->GetLowpassResonanceQ();
    if (!FilterNumbers(entry, where, "a low-pass filter", {{"cutoffFrequency", &cutoff}, {"resonanceQ", &q}}))
        return false;
    filter->SetCutoffFrequency(cutoff);
    filter->SetLowpassResonanceQ(q);
    // The distance key follows the cutoff given.
    filter->GetCustomLowpassLevelCurve().GetKeys().clear();
    // Runs on the new values before the filter goes on the object and is enabled.
    filter->CheckConsistency();
    gameObject.AddComponentInternal(*filter);
    filter->SetEnabled(true);
    return true;
}

bool SceneBuilder::EchoFilterFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    auto* filter = SceneObject<AudioEchoFilter>(kMemAudio);
    filter->ResetToDefaults();
    // The delay is an integer in the filter but travels as a float, because FilterNumbers fills
    // floats only.
    float delay = float(filter->GetDelay()), decay = filter->GetDecayRatio(), wet = filter->GetWetMix(),
          dry = filter->GetDryMix();
    if (!FilterNumbers(entry, where, "an echo filter",
                       {{"delay", &delay}, {"decayRatio", &decay}, {"wetMix", &wet}, {"dryMix", &dry}}))
        return false;
    // Written as a negated range so that a NaN, for which each comparison is false, is refused
    // too. 500 passes and 500.5 fails on the floor. The conversion to UInt32 below relies on this,
    // as it is undefined for a negative float.
    if (!(delay >= 0.0f && delay <= 5000.0f) || delay != std::floor(delay))
        return m_Description.Fail(where + ".delay", "must be a whole number of milliseconds up to 5000");
    filter->SetDelay(UInt32(delay));
    filter->SetDecayRatio(decay);
    filter->SetWetMix(wet);
    filter->SetDryMix(dry);
    filter->CheckConsistency();
    gameObject.AddComponentInternal(*filter);
    filter->SetEnabled(true);
    return true;
}

bool SceneBuilder::AudioSourceFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    static const char* const kKeys[] = {"clip", "enabled", "volume", "pitch", "pan", "loop", "playOnAwake",
                                        "minDistance", "maxDistance", "rolloffMode"};
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    // Checked before the component is made, so an entry with an unknown key adds no source to the
    // object.
    for (const auto& item : entry.items())
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* key) { return item.key() == key; }) ==
            std::end(kKeys))
            return m_Description.Fail(where + "." + item.key(), "is not a key of an audio source");
    auto* source = SceneObject<AudioSource>(kMemAudio);
    source->ResetToDefaults();
    // The source joins the object before its values are read, unlike the filters above, which join
    // once they are filled.
    gameObject.AddComponentInternal(*source);
    if (entry.contains("clip"))
    {
        auto found = entry["clip"].is_string() ? m_Clips.find(entry["clip"].get<std::string>()) : m_Clips.end();
        if (found == m_Clips.end())
            return m_Description.Fail(where + ".clip", "must name a clip of the description, got " + entry["clip"].dump());
        source->SetAudioClip(found->second);
    }
    // "loop" and "playOnAwake" start from the source's own values; "enabled" starts as true,
    // whatever the reset left.
    bool enabled = true, loop = source->GetLoop(), playOnAwake = source->GetPlayOnAwake();
    if (!OptionalFlag(entry, "enabled", where, enabled) || !OptionalFlag(entry, "loop", where, loop) ||
        !OptionalFlag(entry, "playOnAwake", where, playOnAwake))
        return false;
    source->SetLoop(loop);
    source->SetPlayOnAwake(playOnAwake);
    // Ties each key to the setter that takes its number. The setters run in the order of this
    // table, not in the order of the entry's keys. A new number needs a row here and its key in
    // kKeys, or it is refused above.
    const struct
    {
        const char* key;
        void (AudioSource::*set)(float);
    } numbers[] = {{"volume", &AudioSource::SetVolume},           {"pitch", &AudioSource::SetPitch},
                   {"pan", &AudioSource::SetPan},                 {"minDistance", &AudioSource::SetMinDistance},
                   {"maxDistance", &AudioSource::SetMaxDistance}};
    for (const auto& number : numbers)
    {
        float value = 0;
        if (entry.contains(number.key))
        {
            if (!m_Description.Number(entry, number.key, where, value))
                return false;
            (source->*number.set)(value);
        }
    }
    if (entry.contains("rolloffMode"))
    {
        int mode = 0;
        if (!WholeNumber(entry, "rolloffMode", where, 0, 2, mode))
            return false;
        source->SetRolloffMode(mode);
    }
    // Comes after the last setter, so that it sees the values together, and before the source is
    // enabled.
    source->CheckConsistency();
    source->SetEnabled(enabled);
    return true;
}

} // namespace SceneBuilding
