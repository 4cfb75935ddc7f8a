// The native half of the message-delivery benchmark: a batch of messages queued through the shell's
// CorvaSendMessage as native services queue them, then delivered by the player loop's pass over the
// queue, timed by Google Benchmark for two receivers in the same run (the measured object and the
// baseline's), only the delivery pass inside the timing. The figures come back to the managed
// benchmark, which checks its goal.
#include <benchmark/benchmark.h>

#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "Classes/EnginePlatform/SendMessageQueue.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
struct MessageBatch
{
    std::string objectName;
    std::vector<std::string> methods;
    std::vector<std::string> texts;
};

bool ReadBatch(MonoString* objectName, MonoArray* methods, MonoArray* texts, MessageBatch& batch)
{
    const int count = methods ? ScriptingArrayLength(methods) : 0;
    if (!objectName || count == 0 || !texts || ScriptingArrayLength(texts) != count)
        return false;
    batch.objectName = ScriptingStringToStd(objectName);
    for (int i = 0; i < count; ++i)
    {
        batch.methods.push_back(ScriptingStringToStd((MonoString*)ScriptingArrayGetObject(methods, i)));
        batch.texts.push_back(ScriptingStringToStd((MonoString*)ScriptingArrayGetObject(texts, i)));
    }
    return true;
}

void Queue(const MessageBatch& batch)
{
    for (size_t i = 0; i < batch.methods.size(); ++i)
        CorvaSendMessage(batch.objectName.c_str(), batch.methods[i].c_str(), batch.texts[i].c_str());
}

void QueueAndDeliver(const MessageBatch& batch)
{
    Queue(batch);
    ProcessSendMessageQueue(GetSendMessageQueue());
}

// Queues the batch and delivers it at once, as one frame's pass would.
bool DeliverMessagesOnce(MonoString* objectName, MonoArray* methods, MonoArray* texts)
{
    MessageBatch batch;
    if (!ReadBatch(objectName, methods, texts, batch))
        return false;
    QueueAndDeliver(batch);
    return true;
}

void DeliverBatch(benchmark::State& state, const MessageBatch* batch)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // The log the receivers write is kept by the host; it is emptied outside the timing so
        // that a long run does not grow it without bound.
        MonoTesting::ClearCaptured();
        Queue(*batch);
        state.ResumeTiming();
        ProcessSendMessageQueue(GetSendMessageQueue());
    }
    state.counters["per_message"] = benchmark::Counter(double(batch->methods.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

// Keeps the per-message figure (seconds) of each run beside the console's lines.
class FigureReporter : public benchmark::ConsoleReporter
{
public:
    std::vector<double> perMessage;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            auto found = run.counters.find("per_message");
            perMessage.push_back(found == run.counters.end() ? -1.0 : found->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Runs the measured batch, then the baseline's, and answers each one's nanoseconds per message.
bool RunMessageDeliveryBenchmark(MonoString* measuredObject, MonoString* baselineObject, MonoArray* methods,
                                 MonoArray* texts, double* measuredNs, double* baselineNs)
{
    *measuredNs = *baselineNs = -1;
    MessageBatch measured, baseline;
    if (!ReadBatch(measuredObject, methods, texts, measured) || !ReadBatch(baselineObject, methods, texts, baseline))
        return false;
    static bool initialized = false;
    if (!initialized)
    {
        int argc = 1;
        char name[] = "managed-test-host";
        char* argv[] = {name, nullptr};
        benchmark::Initialize(&argc, argv);
        initialized = true;
    }
    benchmark::RegisterBenchmark("BM_DeliveryThroughTheManager", &DeliverBatch, &measured)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_DeliveryToAnEmptyReceiver", &DeliverBatch, &baseline)->Unit(benchmark::kMicrosecond);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
    if (reporter.perMessage.size() != 2)
        return false;
    *measuredNs = reporter.perMessage[0] * 1e9;
    *baselineNs = reporter.perMessage[1] * 1e9;
    return *measuredNs > 0 && *baselineNs > 0;
}

const InternalCallEntry kMessageBenchmarkCalls[] = {
    {"CorvaTests.Native::DeliverMessagesOnce", (const void*)&DeliverMessagesOnce},
    {"CorvaTests.Native::RunMessageDeliveryBenchmark", (const void*)&RunMessageDeliveryBenchmark},
};
} // namespace

void AddNativeMessageBenchmarkCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kMessageBenchmarkCalls));
}
