/*
 * Collects script messages from any thread in a growing array and hands them, in the order they
 * were queued, to game objects found by name. CorvaSendMessage builds an entry and Append copies
 * it under the mutex. The hook later runs a pass that holds the same mutex throughout, delivers
 * entry by entry and then empties the array. The queue is made on first request, so a hook that
 * runs earlier finds nothing to do.
 */
#include "Classes/EnginePlatform/SendMessageQueue.h"

#include <atomic>
#include <new>
#include <utility>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Mono/ScriptMessages.h"

namespace
{
std::atomic<SendMessageQueue*> g_Queue{nullptr};
} // namespace

SendMessageQueue::~SendMessageQueue()
{
    // No lock is taken, so nobody else may still use the queue; the losing copy in
    // GetSendMessageQueue meets this, as it was never published.
    ClearLocked();
    if (m_Entries)
        FreeWithLabel(m_Entries, kMemString);
}

void SendMessageQueue::Append(const QueuedScriptMessage& message)
{
    // A script that sends during a pass gets here on the thread that already holds the mutex, so
    // the mutex must let its holder lock it again.
    Mutex::AutoLock lock(m_Mutex);
    if (m_Count == m_Capacity)
        Grow();
    // m_Entries is raw storage past m_Count, so the entry is constructed in place; an assignment
    // would need a live object there.
    new (&m_Entries[m_Count]) QueuedScriptMessage(message);
    ++m_Count;
}

int SendMessageQueue::GetCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Count;
}

void SendMessageQueue::ClearLocked()
{
    for (int i = 0; i < m_Count; ++i)
        m_Entries[i].~QueuedScriptMessage();
    m_Count = 0;
}

void SendMessageQueue::Grow()
{
    // The capacity runs 16, 32, 64 and so on, which keeps the moves few per appended message.
    const int capacity = m_Capacity ? m_Capacity * 2 : 16;
    auto* entries = static_cast<QueuedScriptMessage*>(MallocWithLabel(
        sizeof(QueuedScriptMessage) * (size_t)capacity, alignof(QueuedScriptMessage), kMemString, 0, __FILE__, __LINE__));
    for (int i = 0; i < m_Count; ++i)
    {
        new (&entries[i]) QueuedScriptMessage(std::move(m_Entries[i]));
        m_Entries[i].~QueuedScriptMessage();
    }
    if (m_Entries)
        FreeWithLabel(m_Entries, kMemString);
    m_Entries = entries;
    m_Capacity = capacity;
}

SendMessageQueue& GetSendMessageQueue()
{
    SendMessageQueue* queue = g_Queue.load(std::memory_order_acquire);
    if (queue)
        return *queue;
    // Two threads may race to make it: the loser frees its copy.
    auto* made = NewObjectWithLabel<SendMessageQueue>(kMemString);
    // When another thread stored its queue first, the failed exchange loads that pointer into
    // queue, so the last line returns the winner.
    if (g_Queue.compare_exchange_strong(queue, made, std::memory_order_acq_rel))
        return *made;
    DeleteObjectWithLabel(made, kMemString);
    return *queue;
}

void ProcessSendMessageQueue(SendMessageQueue& queue)
{
    Mutex::AutoLock lock(queue.GetMutex());
    // The count is read again after each delivery: a script may append while the pass runs, and
    // the array may move then, so each entry is found by index.
    for (int i = 0; i < queue.CountLocked(); ++i)
    {
        const char* objectName = queue.EntryAt(i).objectName.GetText();
        Transform* transform = FindActiveTransformByPath(objectName);
        if (!transform)
        {
            PrintfToConsole("SendMessage: object %s not found!\n", objectName);
            continue;
        }
        MonoObject* argument = ScriptMessageValueToManaged(queue.EntryAt(i).argument);
        Corva::GameObject* gameObject = transform->GetGameObject();
        // The names are copied: delivery may grow the queue and move the entry.
        const CountedString methodName = queue.EntryAt(i).methodName;
        const CountedString objectNameCopy = queue.EntryAt(i).objectName;
        if (!gameObject || !SendMessageToGameObject(*gameObject, methodName.GetText(), argument))
            PrintfToConsole("SendMessage: object %s does not have receiver for function %s!\n", objectNameCopy.GetText(),
                            methodName.GetText());
    }
    // Entries without an object or a receiver go as well: they are reported once and not tried
    // again.
    queue.ClearLocked();
}

void ProcessSendMessageQueueHook()
{
    if (SendMessageQueue* queue = g_Queue.load(std::memory_order_acquire))
        ProcessSendMessageQueue(*queue);
}

extern "C" void CorvaSendMessage(const char* objectName, const char* methodName, const char* message)
{
    QueuedScriptMessage entry;
    entry.objectName = CountedString(objectName);
    entry.methodName = CountedString(methodName);
    entry.argument.type = ScriptMessageValue::kString;
    entry.argument.text = CountedString(message);
    entry.argument.integerValue = -1;
    entry.argument.floatValue = -1.0f;
    GetSendMessageQueue().Append(entry);
}
