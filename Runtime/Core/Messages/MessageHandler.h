#pragma once
// Per-class message handler tables. Classes register a handler per message (or one general
// handler for every script-visible message) from their init callbacks; Initialize merges base
// classes into subclasses and builds a class-by-message bit matrix, so that delivering a message
// to a component that ignores it costs one bit test.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"

class Object;

typedef void (*MessageHandlerFunction)(Object* receiver, int messageIndex, MessageData& data);
typedef bool (*CanHandleMessageFunction)(Object* receiver, int messageIndex, MessageData& data);

struct MessageForwarder
{
    std::vector<MessageHandlerFunction> handlers;
    std::vector<int> parameterClasses;
    MessageHandlerFunction generalHandler = nullptr;
    CanHandleMessageFunction canHandle = nullptr;

    void HandleMessage(Object* receiver, int messageIndex, MessageData& data) const;
    bool WillHandleMessage(Object* receiver, int messageIndex, int options) const;
    void MergeFrom(const MessageForwarder& base);
};

class MessageHandler
{
public:
    // Numbers the declared messages: distinct names in byte order get indices 0, 1, ...
    void InitializeMessageIdentifiers();
    // Merges base classes into subclasses and builds the bit matrix (after every registration).
    void Initialize();

    bool HasMessageCallback(int classID, int messageIndex) const
    {
        const unsigned bit = (unsigned)messageIndex * (unsigned)m_ClassCount + (unsigned)classID;
        return (unsigned)classID < (unsigned)m_ClassCount && (unsigned)messageIndex < (unsigned)m_MessageCount &&
               ((m_Matrix[bit >> 5] >> (bit & 31)) & 1u);
    }
    // Switches one (class, message) bit of the matrix on or off, leaving the handlers as they are:
    // physics silences a class's transform messages while it writes poses itself.
    void SetMessageCallbackBit(int classID, int messageIndex, bool enabled)
    {
        const unsigned bit = (unsigned)messageIndex * (unsigned)m_ClassCount + (unsigned)classID;
        if ((unsigned)classID >= (unsigned)m_ClassCount || (unsigned)messageIndex >= (unsigned)m_MessageCount)
            return;
        if (enabled)
            m_Matrix[bit >> 5] |= 1u << (bit & 31);
        else
            m_Matrix[bit >> 5] &= ~(1u << (bit & 31));
    }
    // Calls the class's handler; the receiver is not touched after the call returns.
    void HandleMessage(Object* receiver, int classID, int messageIndex, MessageData& data) const;
    bool WillHandleMessage(Object* receiver, int classID, int messageIndex) const;

    const char* GetMessageName(int index) const { return m_Messages[(size_t)index].messageName; }
    int GetMessageParameterClassID(int index) const { return m_Messages[(size_t)index].parameterClassID; }
    MessageIdentifier GetMessageIdentifier(int index) const { return m_Messages[(size_t)index]; }
    int GetMessageCount() const { return m_MessageCount; }
    // -1 when no numbered message has that name.
    int MessageNameToIndex(const std::string& name) const;
    int GetClassCount() const { return m_ClassCount; }

    static void StaticInitialize();
    static void StaticDestroy();

private:
    std::vector<UInt32> m_Matrix;
    std::vector<MessageForwarder> m_Forwarders;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<MessageIdentifier> m_Messages;
    std::map<std::string, int> m_NameToIndex;
};

// Null before StaticInitialize and after StaticDestroy.
MessageHandler* GetMessageHandler();
void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageHandlerFunction handler,
                             int parameterClassID);
void RegisterAllMessagesCallback(int classID, MessageHandlerFunction generalHandler,
                                 CanHandleMessageFunction canHandle);
