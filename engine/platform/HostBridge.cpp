/*
 * Keeps a process-wide table of host callbacks, keyed by class, name and signature together, and
 * runs one on request.
 */
#include "engine/platform/HostBridge.h"

#include <map>
#include <tuple>

namespace eng {

namespace {
using Key = std::tuple<std::string, std::string, std::string>;
std::map<Key, HostBridge::Method>& methods() {
    static std::map<Key, HostBridge::Method> m;
    return m;
}
}  // namespace

void HostBridge::registerStaticMethod(const std::string& className, const std::string& name,
                                      const std::string& signature, Method method) {
    // Registering the same three strings again replaces the earlier method.
    methods()[Key(className, name, signature)] = std::move(method);
}

void HostBridge::clear() { methods().clear(); }

bool HostBridge::callStaticVoidMethod(const std::string& className, const std::string& name,
                                      const std::string& signature) {
    auto it = methods().find(Key(className, name, signature));
    // An entry holding an empty function counts as missing, since calling it would throw
    // std::bad_function_call.
    if (it == methods().end() || !it->second) return false;
    // Copy first: the method may replace the table entry while it runs.
    Method m = it->second;
    m();
    return true;
}

}  // namespace eng
