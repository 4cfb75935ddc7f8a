/*
 * Message declarations enter their own addresses in one shared list as they are constructed, and
 * numbering later walks that list.
 */
#include "Runtime/Core/Messages/MessageIdentifier.h"

namespace
{
MessageIdentifierList* g_Declarations = nullptr;
}

MessageIdentifier::MessageIdentifier(const char* name, int options, int parameterClassID,
                                     const char* scriptParameterName)
    : messageName(name), scriptParameterClassName(scriptParameterName), messageIndex(-1),
      parameterClassID(parameterClassID), options(options)
{
    // Created on first use, since static objects in different source files are constructed in no
    // fixed order.
    if (!g_Declarations)
        g_Declarations = new MessageIdentifierList();
    g_Declarations->push_back(this);
}

MessageIdentifierList* GetMessageIdentifierList()
{
    return g_Declarations;
}

void FreeMessageIdentifierList()
{
    delete g_Declarations;
    g_Declarations = nullptr;
}
