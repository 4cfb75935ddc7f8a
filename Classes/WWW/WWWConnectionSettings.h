#pragma once
// The settings that choose the web request's connection delegate and request provider, and the
// registry of compiled classes they name: C++ has no class lookup by name, so an application's
// own subclass or provider is registered under its name before a setting names it.

#include <string>

class CorvaWWWConnectionDelegate;
class CorvaWWWRequestProvider;

struct WWWConnectionSettings
{
    std::string delegateClassName = "CorvaWWWConnectionDelegate";
    std::string requestProviderClassName = "CorvaWWWRequestDefaultProvider";
    // The public key the self-signed-certificate delegate accepts (a PEM or DER key file, or
    // "sha256//<base64>" hashes). Empty: that delegate checks certificates like the default one.
    std::string pinnedPublicKey;
};

// Read on the main thread when a connection starts.
WWWConnectionSettings& GetWWWConnectionSettings();

using WWWDelegateFactory = CorvaWWWConnectionDelegate* (*)();
// Registered names stand for subclasses of CorvaWWWConnectionDelegate (the factory makes one).
void RegisterWWWDelegateClass(const std::string& name, WWWDelegateFactory factory);
// Null when the name is not registered.
WWWDelegateFactory FindWWWDelegateClass(const std::string& name);

// Registered names stand for classes implementing CorvaWWWRequestProvider; the provider is not owned.
void RegisterWWWRequestProviderClass(const std::string& name, CorvaWWWRequestProvider* provider);
CorvaWWWRequestProvider* FindWWWRequestProviderClass(const std::string& name);
