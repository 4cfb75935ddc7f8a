#pragma once
// Immediate destruction with every check (script DestroyImmediate and the engine's callers):
// refusals are logged errors and the object stays alive. A null object does nothing. Callers
// that tear down whole scenes skip the dependency check.

class Object;

void DestroyObjectChecked(Object* object, bool skipDependencyCheck);
