#pragma once
// Where the physics kit's errors, assertion failures and prints reach the engine log. The kit's
// debug warnings (code 206) are dropped; errors and assertions keep the kit's file and line.

#include "Platform/Physics/PhysicsKitTypes.h"

class ErrorStream : public PhysicsKit::OutputStream
{
public:
    void ReportError(int code, const char* message, const char* file, int line) override;
    int ReportAssertionViolation(const char* message, const char* file, int line) override;
    void Print(const char* message) override;
};
