#include "platform/app.h"

#include <cstdio>
#include <string>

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

void ReportOnStandardError(std::string_view utf8) {
    std::string line;
    if (const Application* app = Application::Instance(); app != nullptr && !app->Name().empty()) {
        line.append(app->Name()).append(": ");
    }
    line.append(utf8).append("\n");
    // Handed over whole, so that it does not mingle with what another process writes.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace plat
