#pragma once
// The native side of CorvaTests.Native, the internal calls only the managed test host registers:
// native math for comparisons, engine objects and the delayed-call clock, text assets, a
// preference file, the captured log, the runner's report line, the pending list, the last
// presented frame, the device description, test levels, counted operations and coroutine
// records, a log from a job worker, and the display list and layer; and the native halves of the
// managed benchmarks.

#include <cstdint>
#include <vector>

#include "Runtime/ScriptBindings/PendingInternalCalls.h"

// Adds the tables to the start-up registration; before the runtime starts.
void AddNativeTestCalls();
// The benchmarks' table (NativeBenchmarkCalls.cpp), added with the rest.
void AddNativeBenchmarkCalls();
void AddNativeGUIBenchmarkCalls();
// The GUI control tests' key presses (NativeGUIControlCalls.cpp), added with the rest.
void AddNativeGUIControlCalls();
// The audio topic's table (NativeAudioCalls.cpp), added with the rest.
void AddNativeAudioCalls();
// The mix rendered offline for tests to measure (NativeAudioCaptureCalls.cpp).
void AddNativeAudioCaptureCalls();
// The camera topic's table (NativeCameraCalls.cpp), added with the rest.
void AddNativeCameraCalls();
// The physics topic's table (NativePhysicsCalls.cpp).
void AddNativePhysicsCalls();
// The rendering tests' table (NativeRenderingCalls.cpp), added with the rest.
void AddNativeRenderingCalls();
// The texture tests' table (NativeTexturesCalls.cpp), added with the rest.
void AddNativeTexturesCalls();
// The font, gizmo, gradient and texture-drawing topic's table (NativeGraphicsCalls.cpp), added with the rest.
void AddNativeGraphicsCalls();
// The input tests' table (NativeInputCalls.cpp), added with the rest.
void AddNativeInputCalls();
// The recording URL opener and the reachability a test sets.
void AddNativeShellServiceCalls();
// The local game service on a store of the test's own.
void AddNativeGameServiceCalls();
// The message-delivery benchmark over the shell's queue (NativeMessageBenchmarkCalls.cpp).
void AddNativeMessageBenchmarkCalls();
// The web request tests' table (NativeWebRequestsCalls.cpp), added with the rest.
void AddNativeWebRequestsCalls();
// The GUI tests' style-draw capture (NativeStyleDrawCalls.cpp), added with the rest.
void AddNativeStyleDrawCalls();
// The list PendingOwner answers from (not owned; outlives the run).
void SetNativeTestPendingList(const std::vector<PendingInternalCall>* calls);
// What ReadLastFrame answers: RGBA rows bottom first (the host keeps the last presented frame).
void SetNativeTestLastFrame(const std::vector<uint8_t>* rgba, const int* width, const int* height);
// What DeviceDrawCounts answers: the device's draw calls and triangles for the last presented frame.
void SetNativeTestLastFrameDrawCounts(const int* calls, const int* triangles);
