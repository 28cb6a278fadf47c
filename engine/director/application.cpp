#include "engine/director/application.hpp"

namespace eng {

Application::Application() {
    current_ = this;
}

Application::~Application() {
    // A replaced application may die after its successor took over; it must not clear that one.
    if (current_ == this) current_ = nullptr;
}

Application* Application::getInstance() {
    return current_;
}

}  // namespace eng
