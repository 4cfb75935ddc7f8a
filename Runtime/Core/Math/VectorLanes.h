#pragma once
// Whether the engine's eight-lane paths may run: the processor's 256-bit lanes (AVX for float
// work, AVX2 for integer lanes and gathers), asked once, and one switch that sends every lane path
// to its plain loop, by which the tests hold each lane path to that loop bit for bit.

bool ProcessorHasAVX();
bool ProcessorHasAVX2();

// On unless turned off; safe to read from job threads.
bool VectorLanesEnabled();
void SetVectorLanesEnabled(bool enabled);
