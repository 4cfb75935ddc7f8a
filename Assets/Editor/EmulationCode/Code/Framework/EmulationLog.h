#pragma once
// Where the emulation library reports refused calls. The library depends on nothing of the engine, so the
// host installs a sink (the engine routes it to its log as errors); without one, lines go to stderr.

using EmulationLogSink = void (*)(const char* message);

// Installs the sink; null restores the stderr default. Returns the previous sink.
EmulationLogSink SetEmulationLogSink(EmulationLogSink sink);

// Formats one error line and hands it to the sink.
void EmulationError(const char* format, ...) __attribute__((format(printf, 1, 2)));
