#pragma once
// The one native content of an internal call, filled from the managed GUIContent: text and tooltip
// borrowed for the call's length, the image's instance ID. Null content logs "GUIContent is null.
// Use GUIContent.none." and gives empty content.

#include "Runtime/Mono/ScriptingTypes.h"

struct GUIContent;

const GUIContent& GUIContentFromManaged(MonoObject* managed);
