#pragma once
// A recording audio kit for the engine's call-order tests: every operation on its handles (and,
// once installed, System_Create, Memory_Initialize and Debug_SetLevel) is logged with its
// arguments, e.g. "Channel::setVolume(Channel#3, 0.5)", and answers 0 unless the test scripted
// another result, or a handler that fills the out-parameters, for that operation and call count.
// Out-parameters the test did not script come back zeroed, and handles it asks for (created
// sounds, played channels, groups) are fresh handles of this kit.

#include <any>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Audio/Kit.h"

namespace AudioKit
{
class RecordingAudioKit final : public Kit
{
public:
    RecordingAudioKit() = default;
    RecordingAudioKit(const RecordingAudioKit&) = delete;
    RecordingAudioKit& operator=(const RecordingAudioKit&) = delete;
    ~RecordingAudioKit() override
    {
        if (m_Installed)
            AudioKit::InstallKit(nullptr);
    }

    // System_Create, Memory_Initialize and Debug_SetLevel come here until this kit goes.
    void Install()
    {
        AudioKit::InstallKit(this);
        m_Installed = true;
    }
    // The handle System_Create gives.
    AudioKit::System system() { return AudioKit::System(this, 0, 1); }

    // The nth call (from 1; 0 for every call without an answer of its own) of op answers result.
    void Answer(const std::string& op, int result, int nth = 0) { m_Results[{op, nth}] = result; }
    // The nth call of op runs handler with the call's arguments (the handle first) and answers
    // what it returns. The handler's parameters must be the operation's exactly.
    template <class... Args>
    void On(const std::string& op, std::type_identity_t<std::function<int(Args...)>> handler, int nth = 0)
    {
        m_Handlers[{op, nth}] = std::move(handler);
    }
    int Count(const std::string& op) const
    {
        auto it = m_Counts.find(op);
        return it == m_Counts.end() ? 0 : it->second;
    }
    // Calls whose text starts with prefix, in order.
    std::vector<std::string> CallsOf(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.compare(0, prefix.size(), prefix) == 0)
                out.push_back(call);
        return out;
    }

    std::vector<std::string> calls;

    int Memory_Initialize(void* pool, int poolLength, AudioKit::MemoryAllocCallback alloc,
                          AudioKit::MemoryReallocCallback realloc, AudioKit::MemoryFreeCallback free,
                          unsigned typeMask) override
    {
        return Dispatch("Memory_Initialize", pool, poolLength, alloc, realloc, free, typeMask);
    }
    int Debug_SetLevel(unsigned level) override { return Dispatch("Debug_SetLevel", level); }
    int System_Create(AudioKit::System* created) override
    {
        if (created)
            *created = system();
        return Finish("System_Create", "System_Create(out)", created);
    }

    // The name of createSound is bytes, a path, a clip name or the caller's file handle: it is
    // logged by what the mode and creation info say it is.
    int System_createSound(AudioKit::System self, const char* nameOrData, unsigned mode,
                           AudioKit::CreateSoundExInfo* exInfo, AudioKit::Sound* sound) override
    {
        std::string name;
        if (!nameOrData)
            name = "null";
        else if (mode & (AudioKit::MODE_OPENMEMORY | AudioKit::MODE_OPENMEMORY_POINT))
            name = "data[" + std::to_string(exInfo ? exInfo->length : 0) + "]";
        else if ((exInfo && exInfo->userOpen && !(mode & AudioKit::MODE_OPENUSER)) || (mode & AudioKit::MODE_UNICODE))
            name = Text(static_cast<const void*>(nameOrData));
        else
            name = Text(nameOrData);
        std::string call = "System::createSound(" + Text(self) + ", " + name + ", " + Hex(mode) + ", " +
                           Text(static_cast<const AudioKit::CreateSoundExInfo*>(exInfo)) + ", out)";
        if (sound)
            *sound = Fresh<AudioKit::Sound>();
        return Finish("System::createSound", call, self, nameOrData, mode, exInfo, sound);
    }

#define AUDIOKIT_RECORDING_OVERRIDE(Class, name, params, ...)                                                          \
    int Class##_##name AUDIOKIT_SELF_PARAMETERS(AudioKit::Class, params) override                                      \
    {                                                                                                                  \
        return Dispatch(#Class "::" #name, self __VA_OPT__(, ) __VA_ARGS__);                                           \
    }
    AUDIOKIT_OTHER_OPERATIONS(AUDIOKIT_RECORDING_OVERRIDE)
#undef AUDIOKIT_RECORDING_OVERRIDE

private:
    template <class... Args>
    int Dispatch(const char* op, Args... args)
    {
        std::string call = std::string(op) + "(";
        bool first = true;
        ((call += (first ? "" : ", ") + Text(args), first = false), ...);
        call += ")";
        (Default(args), ...);
        return Finish(op, call, args...);
    }

    template <class... Args>
    int Finish(const char* op, const std::string& call, Args... args)
    {
        calls.push_back(call);
        int nth = ++m_Counts[op];
        auto handler = m_Handlers.find({op, nth});
        if (handler == m_Handlers.end())
            handler = m_Handlers.find({op, 0});
        if (handler != m_Handlers.end())
        {
            auto* typed = std::any_cast<std::function<int(Args...)>>(&handler->second);
            if (!typed)
                throw std::logic_error(std::string("RecordingAudioKit: the handler for ") + op +
                                       " does not take that operation's parameters");
            return (*typed)(args...);
        }
        auto result = m_Results.find({op, nth});
        if (result == m_Results.end())
            result = m_Results.find({op, 0});
        return result == m_Results.end() ? AudioKit::RESULT_OK : result->second;
    }

    // Arguments as text.
    static std::string Hex(unsigned v)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%X", v);
        return buffer;
    }
    static std::string Text(bool v) { return v ? "true" : "false"; }
    static std::string Text(int v) { return std::to_string(v); }
    static std::string Text(unsigned v) { return std::to_string(v); }
    static std::string Text(float v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", double(v));
        return buffer;
    }
    static std::string Text(const char* v) { return v ? "\"" + std::string(v) + "\"" : "null"; }
    static std::string Text(const void* v)
    {
        if (!v)
            return "null";
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%p", v);
        return buffer;
    }
    static std::string Text(void* v) { return Text(static_cast<const void*>(v)); }
    static std::string Text(const AudioKit::Vector* v)
    {
        return v ? "(" + Text(v->x) + ", " + Text(v->y) + ", " + Text(v->z) + ")" : "null";
    }
    static std::string Text(const AudioKit::CreateSoundExInfo* i)
    {
        if (!i)
            return "null";
        return "info{length=" + Text(i->length) + ", offset=" + Text(i->fileOffset) + ", channels=" +
               Text(i->numChannels) + ", frequency=" + Text(i->defaultFrequency) + ", format=" + Text(i->format) +
               ", type=" + Text(i->suggestedSoundType) + ", decode=" + Text(i->decodeBufferSize) +
               ", pcm=" + Text(i->pcmReadCallback != nullptr) + ", files=" + Text(i->userOpen != nullptr) + "}";
    }
    static std::string Text(const AudioKit::DSPDescription* d)
    {
        return d ? "description{read=" + Text(d->read != nullptr) + ", userData=" + Text(d->userData) + "}" : "null";
    }
    static std::string Text(const AudioKit::ReverbProperties* r)
    {
        return r ? "reverb{room=" + Text(r->room) + ", decay=" + Text(r->decayTime) + "}" : "null";
    }
    static std::string Text(const AudioKit::ReverbChannelProperties* r)
    {
        return r ? "{direct=" + Text(r->direct) + ", room=" + Text(r->room) + ", flags=" + Text(r->flags) + "}"
                 : "null";
    }
    template <class H, std::enable_if_t<std::is_base_of_v<AudioKit::Handle, H>, int> = 0>
    static std::string Text(const H& h)
    {
        if (!h)
            return std::string(HandleName<H>()) + "#null";
        return std::string(HandleName<H>()) + "#" + std::to_string(h.index());
    }
    // Callbacks and out-parameters.
    template <class R, class... A>
    static std::string Text(R (*f)(A...))
    {
        return f ? "callback" : "null";
    }
    template <class T, std::enable_if_t<!std::is_const_v<T> && !std::is_void_v<T> && !std::is_function_v<T>, int> = 0>
    static std::string Text(T*)
    {
        return "out";
    }

    template <class H>
    static const char* HandleName()
    {
        if constexpr (std::is_same_v<H, AudioKit::Sound>)
            return "Sound";
        else if constexpr (std::is_same_v<H, AudioKit::Channel>)
            return "Channel";
        else if constexpr (std::is_same_v<H, AudioKit::ChannelGroup>)
            return "ChannelGroup";
        else if constexpr (std::is_same_v<H, AudioKit::DSP>)
            return "DSP";
        else if constexpr (std::is_same_v<H, AudioKit::Reverb>)
            return "Reverb";
        else
            return "System";
    }

    template <class H>
    H Fresh()
    {
        return H(this, ++m_NextIndex[HandleName<H>()], 1);
    }

    // Out-parameters nobody scripted: zero, or a fresh handle.
    template <class T>
    void Default(const T*)
    {
    }
    template <class T>
    void Default(const T&)
    {
    }
    template <class T, std::enable_if_t<!std::is_const_v<T> && !std::is_void_v<T> && !std::is_function_v<T>, int> = 0>
    void Default(T* out)
    {
        if (!out)
            return;
        if constexpr (std::is_base_of_v<AudioKit::Handle, T>)
            *out = Fresh<T>();
        else
            *out = T{};
    }

    bool m_Installed = false;
    std::map<std::pair<std::string, int>, int> m_Results;
    std::map<std::pair<std::string, int>, std::any> m_Handlers;
    std::map<std::string, int> m_Counts;
    std::map<std::string, uint32_t> m_NextIndex;
};
} // namespace AudioKit
