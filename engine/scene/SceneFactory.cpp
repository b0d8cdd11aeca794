/*
 * Turns a mangled type name into a bare class name and passes ready names to the trace.
 */
#include "engine/scene/SceneFactory.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Trace.h"

namespace eng {

std::string demangledTypeName(const char* mangled) {
    int status = 0;
    char* s = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && s) ? s : mangled;
    // __cxa_demangle returns a malloc'd buffer, and free accepts null.
    std::free(s);
    // Class names only: drop namespaces.
    size_t colon = name.rfind("::");
    // "eng::Scene" becomes "Scene".
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

void announceSceneReady(const std::string& className) { Trace::emit("scene", className); }

}  // namespace eng
