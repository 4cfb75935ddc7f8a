/*
 * Copies, assigns and destroys input events. The plain fields are copied one by one, while the
 * command name is duplicated into a labelled heap block, so allocation and release must keep using
 * the same label.
 */
#include "Runtime/IMGUI/InputEvent.h"

#include <cstring>

#include "Runtime/Core/Memory/LabelledNew.h"

namespace
{
char* DuplicateCommandName(const char* name)
{
    if (!name)
        return nullptr;
    // Room for the terminator too: "Copy" takes 5 bytes.
    const size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(MallocWithLabel(size, 16, kMemDefault, 0, __FILE__, __LINE__));
    std::memcpy(copy, name, size);
    return copy;
}

void FreeCommandName(char* name)
{
    if (name)
        FreeWithLabel(name, kMemDefault);
}

// A field added to InputEvent has to be added here, or copying and assignment both miss it.
void CopyPlainFields(InputEvent& to, const InputEvent& from)
{
    to.type = from.type;
    to.mousePositionX = from.mousePositionX;
    to.mousePositionY = from.mousePositionY;
    to.deltaX = from.deltaX;
    to.deltaY = from.deltaY;
    to.button = from.button;
    to.modifiers = from.modifiers;
    to.pressure = from.pressure;
    to.clickCount = from.clickCount;
    to.character = from.character;
    to.keyCode = from.keyCode;
}
} // namespace

InputEvent::~InputEvent()
{
    FreeCommandName(commandName);
}

// The old name is overwritten, not freed, so the target must not own one yet.
void InputEvent::CopyFrom(const InputEvent& other)
{
    CopyPlainFields(*this, other);
    commandName = DuplicateCommandName(other.commandName);
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    // Duplicate before freeing: on self-assignment the source's text is the one being freed.
    char* copy = DuplicateCommandName(other.commandName);
    CopyPlainFields(*this, other);
    FreeCommandName(commandName);
    commandName = copy;
    return *this;
}

void InputEvent::SetCommandName(const char* name)
{
    // Copying first lets a caller pass this event's own commandName.
    char* copy = DuplicateCommandName(name);
    FreeCommandName(commandName);
    commandName = copy;
}
