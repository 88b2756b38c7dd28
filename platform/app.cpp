#include "platform/app.h"

namespace plat {

namespace {
// The one application object of the process, as the start-up finds it.
Application* theApplication = nullptr;
}  // namespace

Application::Application(std::string_view name) : name_(name) {
    theApplication = this;
}

Application::~Application() {
    if (theApplication == this) {
        theApplication = nullptr;
    }
}

Application* Application::Instance() {
    return theApplication;
}

}  // namespace plat
