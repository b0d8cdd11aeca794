// Static methods of the host, looked up by class, name and signature (such as "()V").
#pragma once
#include <functional>
#include <string>

namespace eng {

class HostBridge {
public:
    using Method = std::function<void()>;
    static void registerStaticMethod(const std::string& className, const std::string& name,
                                     const std::string& signature, Method method);
    static void clear();
    // Calls the method when it exists; false (and nothing happens) when the lookup fails.
    static bool callStaticVoidMethod(const std::string& className, const std::string& name,
                                     const std::string& signature = "()V");
};

}  // namespace eng
