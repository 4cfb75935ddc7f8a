#pragma once
// Releases of native records that managed finalisers ask for (requests, operations, coroutines):
// the collector's finaliser thread must not touch engine objects, so a release asked off the main
// thread waits here until the main thread drains the queue (at its next release, coroutine step or
// script update, and at ProcessMainThreadReleases).

typedef void (*MainThreadRelease)(void* record);

// On the main thread: drains the queue, then releases at once. Elsewhere: queued.
void ReleaseOnMainThread(MainThreadRelease release, void* record);
// Main thread only. Costs one atomic load when nothing is queued.
void ProcessMainThreadReleases();
