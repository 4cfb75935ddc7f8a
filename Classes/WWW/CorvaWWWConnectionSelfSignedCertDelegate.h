#pragma once
// For servers whose certificate no public authority issued: the server is accepted only when its
// public key is the one the application configured (WWWConnectionSettings::pinnedPublicKey).
// Without a configured key it checks certificates like its base.

#include "Classes/WWW/CorvaWWWConnectionDelegate.h"

class CorvaWWWConnectionSelfSignedCertDelegate : public CorvaWWWConnectionDelegate
{
public:
    void prepareServerTrust(HttpRequest& request) override;

protected:
    CorvaWWWConnectionSelfSignedCertDelegate() = default;
    template <class T, class... Arguments>
    friend T* NewObjectWithLabel(MemoryLabel label, Arguments&&... arguments);
};
