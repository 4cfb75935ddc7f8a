#include "Classes/WWW/WWWConnectionSettings.h"

#include <map>
#include <mutex>

#include "Classes/WWW/CorvaWWWConnectionDelegate.h"
#include "Classes/WWW/CorvaWWWConnectionSelfSignedCertDelegate.h"
#include "Classes/WWW/CorvaWWWRequestDefaultProvider.h"

namespace
{
struct Registry
{
    std::mutex mutex;
    std::map<std::string, WWWDelegateFactory> delegates;
    std::map<std::string, CorvaWWWRequestProvider*> providers;
};

CorvaWWWConnectionDelegate* MakeDefaultDelegate()
{
    return CorvaWWWConnectionDelegate::Alloc<CorvaWWWConnectionDelegate>();
}

CorvaWWWConnectionDelegate* MakeSelfSignedDelegate()
{
    return CorvaWWWConnectionDelegate::Alloc<CorvaWWWConnectionSelfSignedCertDelegate>();
}

// The compiled classes of the shell are known from the start.
Registry& GetRegistry()
{
    static Registry* registry = [] {
        static Registry made;
        static CorvaWWWRequestDefaultProvider defaultProvider;
        made.delegates["CorvaWWWConnectionDelegate"] = &MakeDefaultDelegate;
        made.delegates["CorvaWWWConnectionSelfSignedCertDelegate"] = &MakeSelfSignedDelegate;
        made.providers["CorvaWWWRequestDefaultProvider"] = &defaultProvider;
        return &made;
    }();
    return *registry;
}
} // namespace

WWWConnectionSettings& GetWWWConnectionSettings()
{
    static WWWConnectionSettings settings;
    return settings;
}

void RegisterWWWDelegateClass(const std::string& name, WWWDelegateFactory factory)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.mutex);
    registry.delegates[name] = factory;
}

WWWDelegateFactory FindWWWDelegateClass(const std::string& name)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.mutex);
    auto found = registry.delegates.find(name);
    return found == registry.delegates.end() ? nullptr : found->second;
}

void RegisterWWWRequestProviderClass(const std::string& name, CorvaWWWRequestProvider* provider)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.mutex);
    registry.providers[name] = provider;
}

CorvaWWWRequestProvider* FindWWWRequestProviderClass(const std::string& name)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.mutex);
    auto found = registry.providers.find(name);
    return found == registry.providers.end() ? nullptr : found->second;
}
