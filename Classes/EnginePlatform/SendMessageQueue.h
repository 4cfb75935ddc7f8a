#pragma once
// Messages from native code outside the engine (plug-ins, platform bridges) to the scripts of a
// named game object. Any thread may queue one; the player loop delivers the queue once a frame
// on the main thread, holding the queue's lock for the whole pass, so that a message a script
// sends during delivery joins the pass that is running.

#include "Classes/EnginePlatform/CountedString.h"
#include "Classes/EnginePlatform/ScriptMessageValue.h"
#include "Runtime/Core/Threads/Mutex.h"

struct QueuedScriptMessage
{
    CountedString objectName;
    CountedString methodName;
    ScriptMessageValue argument;
};

class SendMessageQueue
{
public:
    SendMessageQueue() = default;
    SendMessageQueue(const SendMessageQueue&) = delete;
    SendMessageQueue& operator=(const SendMessageQueue&) = delete;
    ~SendMessageQueue();

    // Appends a copy under the lock.
    void Append(const QueuedScriptMessage& message);
    int GetCount();

    Mutex& GetMutex() { return m_Mutex; }
    // The caller holds the mutex.
    QueuedScriptMessage& EntryAt(int index) { return m_Entries[index]; }
    int CountLocked() const { return m_Count; }
    // Destroys every entry; the storage stays for the next frame. The caller holds the mutex.
    void ClearLocked();

private:
    void Grow();

    Mutex m_Mutex;
    QueuedScriptMessage* m_Entries = nullptr;
    int m_Count = 0;
    int m_Capacity = 0;
};

// Created on first use, never destroyed.
SendMessageQueue& GetSendMessageQueue();
// Delivers every queued message, and the ones appended while it runs; main thread.
void ProcessSendMessageQueue(SendMessageQueue& queue);
// The player loop's hook: the process-wide queue, when one was made.
void ProcessSendMessageQueueHook();

// The flat entry point of native plug-ins: queues a text message; null texts are empty.
extern "C" void CorvaSendMessage(const char* objectName, const char* methodName, const char* message);
