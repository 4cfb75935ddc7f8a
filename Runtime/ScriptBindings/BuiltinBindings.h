#pragma once
// The internal-call tables of the engine's own small classes, added once before registration.

void AddTimeBindings();
void AddRandomBindings();
void AddDebugBindings();
void AddBehaviourBindings();
void AddMonoBehaviourBindings();
