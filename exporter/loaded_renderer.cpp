// The module is loaded with the C library's dlopen and never unloaded: Qt, once started,
// stays until the process ends (by _Exit, in main.cpp). The program's own file is found
// through Linux's /proc/self/exe, so that the module is found wherever the program lies.
#include "exporter/loaded_renderer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <utility>

#include "exporter/messages/catalogue.h"
#include "exporter/render/pictures_module.h"

#ifndef KALVINTY_PICTURES_MODULE
#error "KALVINTY_PICTURES_MODULE must give the pictures' module relative to the program"
#endif

namespace kalvinty::exporter {

LoadedRenderer::LoadedRenderer(std::string path) : path_(std::move(path)) {}

std::string LoadedRenderer::BesideThisProgram() {
    char self[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string program = size > 0 ? std::string(self, static_cast<std::size_t>(size)) : "";
    const std::size_t slash = program.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : program.substr(0, slash);
    return folder + "/" KALVINTY_PICTURES_MODULE;
}

PictureRenderer* LoadedRenderer::Loaded() {
    if (!tried_) {
        tried_ = true;
        if (path_.empty()) {
            path_ = BesideThisProgram();
        }
        void* module = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* entry = module != nullptr ? ::dlsym(module, kPicturesEntry) : nullptr;
        if (entry == nullptr) {
            const char* reason = ::dlerror();
            problem_ = reason != nullptr ? reason : path_;
        } else {
            renderer_.reset(reinterpret_cast<PicturesEntry>(entry)());
        }
    }
    return renderer_.get();
}

std::variant<std::string, RenderError> LoadedRenderer::Render(const ChartReport& report,
                                                              Format format) {
    if (PictureRenderer* renderer = Loaded()) {
        return renderer->Render(report, format);
    }
    return RenderError{MessageOf(MessageId::NoPicturesModule, {problem_})};
}

std::optional<ChartSize> LoadedRenderer::DialogChartSize() {
    PictureRenderer* renderer = Loaded();
    return renderer != nullptr ? renderer->DialogChartSize() : std::nullopt;
}

std::unique_ptr<PictureRenderer> LoadedRenderer::Helper() {
    if (PictureRenderer* renderer = Loaded()) {
        return renderer->Helper();
    }
    // A helper that fails as this one does.
    auto failing = std::make_unique<LoadedRenderer>(path_);
    failing->tried_ = true;
    failing->problem_ = problem_;
    return failing;
}

}  // namespace kalvinty::exporter
