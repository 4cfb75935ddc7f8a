#pragma once
// Calls from native code into managed methods. An invocation checks that instance and static
// methods get (or do not get) an object and that the arguments fit; a managed exception is
// stored and logged with the context object, never let into native code.

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingMethod;

class InvocationArguments
{
public:
    static constexpr int kMaxArguments = 10;
    enum TypeCode
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kArray = 6,
    };

    void AddBoolean(bool value);
    void AddInt(int value);
    void AddFloat(float value);
    void AddString(const char* utf8);
    void AddObject(MonoObject* object);
    void AddArray(MonoArray* array);
    void** InArgs() { return arguments; }

    // Storage for value arguments (int, float bits, boolean as a managed bool of one byte).
    int values[kMaxArguments] = {};
    void* arguments[kMaxArguments] = {};
    int typeCodes[kMaxArguments] = {};
    int count = 0;

private:
    bool HasRoom() const;
    void AddValue(int word, int typeCode);
    void AddReference(void* reference, int typeCode);
};

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethod* method) : method(method) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    virtual MonoObject* InvokeWithException(MonoObject** exception);
    virtual bool IsValid();
    MonoObject* Invoke();
    MonoObject* InvokeIfValid();

    ScriptingMethod* method = nullptr;
    MonoObject* object = nullptr;
    int contextInstanceID = 0;
    bool logException = true;
    MonoObject* exception = nullptr;

protected:
    MonoObject* InvokeWith(void** arguments, MonoObject** exceptionOut);
    bool IsValidTarget();
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethod* method) : ScriptingInvocationNoArgs(method) {}
    // Looked up with flags 0 (instance or static, any parameters, base classes searched).
    ScriptingInvocation(MonoClass* klass, const char* methodName);

    MonoObject* InvokeWithException(MonoObject** exception) override;
    bool IsValid() override;
    void AdjustArgumentsToMethod();
    // A null object argument matches any reference parameter.
    bool ArgumentsMatch();

    InvocationArguments arguments;
};

// Calls of static methods found by name; each needs an attached thread and logs an exception.
MonoObject* InvokeStaticMethod(MonoMethod* method, void** arguments, MonoObject** exception);
MonoObject* CallScriptMethodByName(MonoClass* klass, const char* methodName, void** arguments);
MonoObject* CallStaticMethodByClassName(const char* className, const char* methodName, void** arguments);

// One exception entry (mode flags 0x20104) with message, both stack traces, file and line.
void LogScriptingException(MonoObject* exception, int contextInstanceID, const char* prefix);
// Where exception entries are written; WriteLogMessage unless a test observes them.
typedef void (*ScriptingExceptionLogWriter)(const char* message, const char* firstDetail, const char* secondDetail,
                                            int errorCode, const char* file, int line, int modeFlags, int context,
                                            int identifier);
void SetScriptingExceptionLogWriter(ScriptingExceptionLogWriter writer);
