#pragma once
// Registers the screen-space GUI classes (GUIElement, GUILayer, GUITexture, GUIText) with their
// class callbacks, and installs the camera's GUI layer step: cameras draw their enabled GUI layer
// without linking these classes.
void RegisterGUIElementClasses();
