/*
 * Lets start-up code add binding tables without seeing the functions behind them.
 * AddBehaviourBindings and AddAsyncOperationBindings, for instance, each pass on a constant table
 * kept in their own source file's unnamed namespace, so these declarations are the only way in.
 */
#pragma once
// The internal-call tables of the engine's own small classes, added once before registration.

void AddTimeBindings();
void AddRandomBindings();
void AddDebugBindings();
void AddBehaviourBindings();
void AddTransformBindings();
void AddQuaternionBindings();
void AddMatrix4x4Bindings();
void AddMathfBindings();
void AddPlayerPrefsBindings();
void AddAnimatorBindings();
void AddLayerMaskBindings();
void AddSystemInfoBindings();
void AddApplicationBindings();
void AddObjectBindings();
void AddComponentBindings();
void AddGameObjectBindings();
void AddWWWBindings();
void AddAsyncOperationBindings();
void AddTextAssetBindings();
void AddUnhandledExceptionHandlerBindings();
void AddResourcesBindings();
void AddAnimationInfoBindings();
void AddMonoBehaviourBindings();
void AddMeshBindings();
void AddShaderBindings();
