/*
 * Collects message handlers per class and turns them into the tables that delivery reads.
 * Declarations are numbered first, because a registration is stored under its message's index;
 * registrations then gather in a global vector, apart from the live tables. Initialize copies that
 * vector, fills each class's gaps from its base classes and derives one bit per class and message.
 * The calls therefore go StaticInitialize, registration, Initialize, delivery, and a later
 * registration has no effect until Initialize runs again.
 */
#include "Runtime/Core/Messages/MessageHandler.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
MessageHandler* g_MessageHandler = nullptr;
std::vector<MessageForwarder>* g_Registration = nullptr;
int g_HighestComponentClassID = -1;

// Compares contents, not addresses. Null equals only null, and testing for it first keeps it out
// of the std::string constructor.
bool SameText(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    return std::string(a) == std::string(b);
}

// Creates the vector on demand and grows it to hold classID. The returned reference is valid only
// until the vector grows again, so callers finish with it before registering anything else.
MessageForwarder& RegistrationEntry(int classID)
{
    if (!g_Registration)
        g_Registration = new std::vector<MessageForwarder>();
    if (g_HighestComponentClassID < 0)
    {
        std::vector<int> components;
        Object::FindAllDerivedClasses(2, components, false);
        g_HighestComponentClassID = components.empty() ? 0 : components.back();
    }
    // Sizing for the component classes at once avoids growing class by class, and std::max still
    // makes room for a larger classID: with a highest ID of 200, class 10 gives 201 entries and
    // class 250 gives 251.
    const size_t needed = (size_t)std::max(classID, g_HighestComponentClassID) + 1;
    if (g_Registration->size() < needed)
        g_Registration->resize(needed);
    return (*g_Registration)[(size_t)classID];
}
} // namespace

void MessageForwarder::HandleMessage(Object* receiver, int messageIndex, MessageData& data) const
{
    // The cast turns a negative index into a huge one, which fails the range test before the
    // vector is read. A specific handler takes precedence; the general one is called without
    // canHandle being asked.
    if ((size_t)messageIndex < handlers.size() && handlers[(size_t)messageIndex])
        handlers[(size_t)messageIndex](receiver, messageIndex, data);
    else if (generalHandler)
        generalHandler(receiver, messageIndex, data);
}

bool MessageForwarder::WillHandleMessage(Object* receiver, int messageIndex, int options) const
{
    if ((size_t)messageIndex < handlers.size() && handlers[(size_t)messageIndex])
        return true;
    if (!generalHandler || !(options & kDeliverToScripts))
        return false;
    MessageData empty;
    return canHandle ? canHandle(receiver, messageIndex, empty) : true;
}

// Fills only the gaps, so what the class already has wins over the base. Merging the nearest base
// first therefore gives each message the closest handler in the hierarchy.
void MessageForwarder::MergeFrom(const MessageForwarder& base)
{
    if (handlers.size() < base.handlers.size())
    {
        handlers.resize(base.handlers.size(), nullptr);
        parameterClasses.resize(base.handlers.size(), 0);
    }
    for (size_t i = 0; i < base.handlers.size(); ++i)
    {
        if (!handlers[i] && base.handlers[i])
        {
            handlers[i] = base.handlers[i];
            parameterClasses[i] = base.parameterClasses[i];
        }
    }
    // The handler and its predicate move as a pair: a class with its own general handler keeps its
    // own canHandle, even when that is null.
    if (!generalHandler && base.generalHandler)
    {
        generalHandler = base.generalHandler;
        canHandle = base.canHandle;
    }
}

void MessageHandler::StaticInitialize()
{
    if (!g_MessageHandler)
        g_MessageHandler = new MessageHandler();
    if (!g_Registration)
        g_Registration = new std::vector<MessageForwarder>();
    // Indices must exist before handlers register. Numbering again after new names were declared
    // can shift indices that earlier registrations are already stored under.
    g_MessageHandler->InitializeMessageIdentifiers();
}

void MessageHandler::StaticDestroy()
{
    delete g_MessageHandler;
    g_MessageHandler = nullptr;
    delete g_Registration;
    g_Registration = nullptr;
    g_HighestComponentClassID = -1;
}

MessageHandler* GetMessageHandler()
{
    return g_MessageHandler;
}

void MessageHandler::InitializeMessageIdentifiers()
{
    std::map<std::string, MessageIdentifier> collected;
    if (MessageIdentifierList* declarations = GetMessageIdentifierList())
    {
        for (MessageIdentifier* declaration : *declarations)
        {
            if (declaration->options & kExcludedFromTable)
                continue;
            auto inserted = collected.emplace(declaration->messageName, *declaration);
            if (inserted.second)
                continue;
            const MessageIdentifier& first = inserted.first->second;
            const std::string name = declaration->messageName;
            if (first.parameterClassID != declaration->parameterClassID)
                ErrorString("There are conflicting definitions of the message: " + name +
                            ". The parameter of one message has to be the same across all definitions of that message.");
            if (!SameText(first.scriptParameterClassName, declaration->scriptParameterClassName))
                ErrorString("There are conflicting definitions of the message: " + name +
                            ". The parameter of one message has to be the same across all definitions of that message.");
            if (first.options != declaration->options)
                ErrorString("There are conflicting options of the message: " + name);
        }
    }

    m_Messages.clear();
    m_NameToIndex.clear();
    m_Messages.reserve(collected.size());
    int index = 0;
    for (auto& entry : collected)
    {
        m_NameToIndex[entry.first] = index;
        entry.second.messageIndex = index;
        m_Messages.push_back(entry.second);
        ++index;
    }
    // m_Messages holds copies, so the index is also written back to the declarations, which
    // callers pass when registering. Duplicates get the same index; a name absent from the map
    // keeps the index it had, -1 from the constructor.
    if (MessageIdentifierList* declarations = GetMessageIdentifierList())
    {
        for (MessageIdentifier* declaration : *declarations)
        {
            auto it = m_NameToIndex.find(declaration->messageName);
            if (it != m_NameToIndex.end())
                declaration->messageIndex = it->second;
        }
    }
    m_MessageCount = (int)m_NameToIndex.size();
}

int MessageHandler::MessageNameToIndex(const std::string& name) const
{
    auto it = m_NameToIndex.find(name);
    return it == m_NameToIndex.end() ? -1 : it->second;
}

void MessageHandler::Initialize()
{
    if (!g_Registration)
        g_Registration = new std::vector<MessageForwarder>();
    int highest = -1;
    for (int classID = 0; classID < kClassIDCount; ++classID)
    {
        if (Object::FindClassRecord(classID))
            highest = classID;
    }
    const size_t classCount = highest < 0 ? 1 : (size_t)highest + 1;
    if (g_Registration->size() < classCount)
        g_Registration->resize(classCount);

    // The registrations stay as they were made, so that a later Initialize (after more handlers
    // were registered) builds the whole table again instead of only from the later ones.
    std::vector<MessageForwarder> merged(*g_Registration);
    merged.resize(classCount);
    for (size_t i = 0; i < classCount; ++i)
    {
        if (!Object::FindClassRecord((int)i))
            continue;
        // Walks from the nearest base outwards and stops at ID 0. Reading the raw registrations
        // instead of merged keeps the result independent of the order in which classes are
        // visited.
        for (int base = Object::GetSuperClassID((int)i); base != 0; base = Object::GetSuperClassID(base))
        {
            if ((size_t)base < classCount)
                merged[i].MergeFrom((*g_Registration)[(size_t)base]);
        }
    }

    m_Forwarders = std::move(merged);
    m_ClassCount = (int)m_Forwarders.size();
    m_MessageCount = (int)m_Messages.size();
    // Rounds up to whole 32-bit words: 20 classes and 55 messages need 1100 bits, so (1100 + 31) /
    // 32 = 35 words. Starting from zero also discards changes made through SetMessageCallbackBit.
    m_Matrix.assign(((size_t)m_ClassCount * (size_t)m_MessageCount + 31) / 32, 0);
    for (int c = 0; c < m_ClassCount; ++c)
    {
        const MessageForwarder& forwarder = m_Forwarders[(size_t)c];
        for (int m = 0; m < m_MessageCount; ++m)
        {
            const MessageIdentifier& message = m_Messages[(size_t)m];
            const bool specific = (size_t)m < forwarder.handlers.size() && forwarder.handlers[(size_t)m];
            // For a general handler the bit says only that the message is script-visible;
            // canHandle needs a receiver, so WillHandleMessage asks it later.
            bool can = specific || (forwarder.generalHandler && (message.options & kDeliverToScripts));
            if (can && specific)
            {
                const int parameter = forwarder.parameterClasses[(size_t)m];
                // A registered parameter class of 0 skips the comparison. On a mismatch only the
                // bit is withheld; the handler stays in the forwarder.
                if (parameter != 0 && parameter != message.parameterClassID)
                {
                    ErrorString(FormatString("The message: %s in the class with classID: %d uses a parameter type "
                                             "that is different from the message's parameter type: %d != %d.",
                                             message.messageName, c, parameter, message.parameterClassID));
                    can = false;
                }
            }
            if (can)
            {
                // Must agree with the formula in HasMessageCallback and SetMessageCallbackBit.
                // With 15 classes, message 20 and class 10 give bit 310, which is bit 22 of word
                // 9.
                const unsigned bit = (unsigned)m * (unsigned)m_ClassCount + (unsigned)c;
                m_Matrix[bit >> 5] |= 1u << (bit & 31);
            }
        }
    }
}

void MessageHandler::HandleMessage(Object* receiver, int classID, int messageIndex, MessageData& data) const
{
    // The matrix is not consulted here, so a cleared bit stops a message only for callers that
    // test it first. A class outside the table is ignored.
    if ((size_t)classID < m_Forwarders.size())
        m_Forwarders[(size_t)classID].HandleMessage(receiver, messageIndex, data);
}

bool MessageHandler::WillHandleMessage(Object* receiver, int classID, int messageIndex) const
{
    // This also range-checks both indices, so the vector accesses below stay in bounds.
    if (!HasMessageCallback(classID, messageIndex))
        return false;
    return m_Forwarders[(size_t)classID].WillHandleMessage(receiver, messageIndex,
                                                           m_Messages[(size_t)messageIndex].options);
}

void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageHandlerFunction handler,
                             int parameterClassID)
{
    // The index is -1 until numbering has run, and stays so for a declaration excluded from the
    // table.
    if (message.messageIndex < 0 || classID < 0)
    {
        ErrorString(FormatString("Refusing a handler of class %d for the message '%s': the message is not numbered",
                                 classID, message.messageName));
        return;
    }
    MessageForwarder& forwarder = RegistrationEntry(classID);
    const size_t index = (size_t)message.messageIndex;
    if (forwarder.handlers.size() <= index)
    {
        forwarder.handlers.resize(index + 1, nullptr);
        forwarder.parameterClasses.resize(index + 1, 0);
    }
    // Registering the same class and message again replaces the earlier handler.
    forwarder.handlers[index] = handler;
    forwarder.parameterClasses[index] = parameterClassID;
}

void RegisterAllMessagesCallback(int classID, MessageHandlerFunction generalHandler, CanHandleMessageFunction canHandle)
{
    if (classID < 0)
        return;
    MessageForwarder& forwarder = RegistrationEntry(classID);
    forwarder.generalHandler = generalHandler;
    forwarder.canHandle = canHandle;
}
