/*
 * Records the most recently constructed application for getInstance; destroying an older one
 * leaves that record alone.
 */
#include "engine/core/Application.h"

namespace eng {

namespace {
Application* current = nullptr;
}

Application::Application() { current = this; }
Application::~Application() {
    if (current == this) current = nullptr;
}
Application* Application::getInstance() { return current; }

}  // namespace eng
