#pragma once
// The declaration of an engine message: its name (also the script method that receives it), its
// parameter type and options. Every declaration is a static object that enters itself in the
// declaration list; numbering at start-up gives each distinct name its message index.

#include <cstdint>
#include <list>

enum MessageOptions
{
    kDeliverToScripts = 1,
    kExcludedFromTable = 2,
    kSkipDisabledScripts = 4,
};

// Parameter type codes; other parameter values are engine class IDs.
enum MessageParameterType
{
    kParamNone = 0,
    kParamInt = 100000,
    kParamFlag = 100001,
    kParamFloat = 100002,
    kParamScriptObject = 100003,
    kParamCollision = 100004,
    kParamVector3 = 100005,
    kParamRootMotion = 100006,
    kParamCollision2D = 100007,
};

struct MessageIdentifier
{
    MessageIdentifier(const char* name, int options, int parameterClassID = 0,
                      const char* scriptParameterClassName = nullptr);

    const char* messageName;
    const char* scriptParameterClassName;
    int32_t messageIndex;
    int32_t parameterClassID;
    int32_t options;
};

// The argument of one send; three zero words carry no argument. A float argument travels as the
// integer word, which receivers turn into a float, unless the sender gives the float itself (a
// value with a fraction, such as an impulse).
struct MessageData
{
    int32_t type = 0;
    intptr_t value = 0;
    void* scriptObject = nullptr;
    bool hasFloat = false;
    float floatValue = 0.0f;
};

typedef std::list<MessageIdentifier*> MessageIdentifierList;

// Null before the first declaration.
MessageIdentifierList* GetMessageIdentifierList();
void FreeMessageIdentifierList();
