#pragma once
// The native-to-script messages the bridges queued, for tests that check what the natives report.

#include <string>
#include <vector>

#include "Classes/EnginePlatform/SendMessageQueue.h"

// The queued messages as "object.method(payload)", in order, and the queue emptied.
inline std::vector<std::string> TakeQueuedMessages()
{
    SendMessageQueue& queue = GetSendMessageQueue();
    Mutex::AutoLock lock(queue.GetMutex());
    std::vector<std::string> messages;
    for (int i = 0; i < queue.CountLocked(); ++i)
    {
        QueuedScriptMessage& message = queue.EntryAt(i);
        messages.push_back(std::string(message.objectName.GetText()) + "." + message.methodName.GetText() + "(" +
                           message.argument.text.GetText() + ")");
    }
    queue.ClearLocked();
    return messages;
}
