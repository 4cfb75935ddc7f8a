/*
 * Tracks which threads are attached to the managed runtime, through a thread-local flag and a slot
 * table behind a mutex. A foreign thread's first attach takes a free slot and later ones raise its
 * count, so each needs its own detach on the same thread. The main thread and threads attached for
 * life have the flag without a slot, so a counted detach on them returns false.
 */
#include "Runtime/Mono/ScriptingThreads.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/threads.h>
#include <pthread.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
thread_local bool t_Attached = false;
// Set only by AttachScriptingThreadForLife, so that the main thread is never detached by it.
thread_local bool t_AttachedForLife = false;

struct ThreadSlot
{
    pthread_t thread;
    bool used;
    MonoThread* runtimeThread;
    int count;
};

Mutex& TableMutex()
{
    static Mutex mutex;
    return mutex;
}

ThreadSlot g_Slots[kScriptingThreadSlots] = {};

// Callers hold TableMutex. The used flag is tested first because the thread value of a cleared
// slot means nothing.
ThreadSlot* FindSlot(pthread_t self)
{
    for (ThreadSlot& slot : g_Slots)
    {
        if (slot.used && pthread_equal(slot.thread, self))
            return &slot;
    }
    return nullptr;
}
} // namespace

bool IsScriptingThreadAttached()
{
    return t_Attached;
}

void MarkMainScriptingThreadAttached()
{
    t_Attached = true;
}

void LogThreadNotAttached()
{
    LogEngineMessage("Thread is not attached to scripting runtime", 0, "", __LINE__, 0x40001, 0, 0);
}

MonoThread* AttachScriptingThread(MonoDomain* domain)
{
    Mutex::AutoLock lock(TableMutex());
    const pthread_t self = pthread_self();
    // Looked up before the flag: a thread with a slot has t_Attached set too, and testing that
    // first would skip the count.
    if (ThreadSlot* slot = FindSlot(self))
    {
        ++slot->count;
        return slot->runtimeThread;
    }
    // The main thread and threads attached for life are attached for good and take no slot.
    if (t_Attached)
        return mono_thread_current();
    for (ThreadSlot& slot : g_Slots)
    {
        if (slot.used)
            continue;
        MonoThread* thread = mono_thread_attach(domain ? domain : mono_get_root_domain());
        if (!thread)
            return nullptr;
        slot = ThreadSlot{self, true, thread, 1};
        t_Attached = true;
        return thread;
    }
    return nullptr;
}

bool DetachScriptingThread()
{
    Mutex::AutoLock lock(TableMutex());
    ThreadSlot* slot = FindSlot(pthread_self());
    if (!slot)
        return false;
    // Two attaches take the count to 2; the first detach leaves 1 and the second reaches 0 and
    // frees the slot.
    if (--slot->count == 0)
    {
        mono_thread_detach(slot->runtimeThread);
        *slot = ThreadSlot{};
        t_Attached = false;
    }
    return true;
}

void DetachAllScriptingThreads()
{
    Mutex::AutoLock lock(TableMutex());
    for (ThreadSlot& slot : g_Slots)
    {
        // A thread still in the table at quit no longer runs managed code; only the runtime's
        // record of it is dropped.
        if (slot.used)
            slot = ThreadSlot{};
    }
}

void AttachScriptingThreadIfNotMain(MonoThread*& attachment)
{
    attachment = nullptr;
    if (!Thread::CurrentThreadIsMainThread())
        attachment = AttachScriptingThread(nullptr);
}

bool AttachScriptingThreadForLife(MonoDomain* domain)
{
    // An attachment made elsewhere is accepted but not marked as for life, so
    // DetachScriptingThreadForLife leaves it alone.
    if (t_Attached)
        return true;
    if (!mono_thread_attach(domain ? domain : mono_get_root_domain()))
        return false;
    t_Attached = true;
    t_AttachedForLife = true;
    return true;
}

void DetachScriptingThreadForLife()
{
    if (!t_AttachedForLife)
        return;
    mono_thread_detach(mono_thread_current());
    t_AttachedForLife = false;
    t_Attached = false;
}
