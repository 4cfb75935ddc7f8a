#pragma once
// A tree placed as an ordinary scene object: before each render of its mesh renderer it samples
// the wind sources at the renderer's bounds and hands the wind to the shaders as "_Wind", in the
// tree's own space. It has no fields of its own.

#include "Runtime/Core/GameObjects/Component.h"

class Tree : public Corva::Component
{
    CORVA_OBJECT_CLASS(Tree, Corva::Component, 193)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    Tree(int memoryLabel, ObjectCreationMode mode);
    ~Tree() override;

    int GetSupportedMessageMask() const override { return 16; }
    void OnWillRenderObject();

    static void InitializeClass();
};
