#include "engine/render/screen_capture.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "engine/base/game_clock.hpp"
#include "engine/base/log.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

namespace {

struct Pending {
    ScreenCapture::Done done;
    std::string fileName;
};

std::vector<Pending>& pendingList() {
    static std::vector<Pending> list;
    return list;
}

std::vector<ScreenCapture::Record>& recordList() {
    static std::vector<ScreenCapture::Record> list;
    return list;
}

bool writeAtomically(SDL_Surface* frame, const std::string& fullPath) {
    if (!frame || fullPath.empty()) return false;
    std::string tmp = fullPath + ".tmp-" + std::to_string(::getpid());
    if (IMG_SavePNG(frame, tmp.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool ScreenCapture::isPlainRelativeName(const std::string& fileName) {
    if (fileName.empty() || fileName.front() == '/' || fileName.back() == '/') return false;
    if (fileName.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= fileName.size()) {
        size_t end = fileName.find('/', start);
        if (end == std::string::npos) end = fileName.size();
        std::string step = fileName.substr(start, end - start);
        if (step.empty() || step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

void ScreenCapture::request(Done done, const std::string& fileName) {
    pendingList().push_back({std::move(done), fileName});
}

bool ScreenCapture::savePng(const std::string& fullPath) {
    Renderer* renderer = Renderer::current();
    if (!renderer || renderer->framesDrawn() == 0) return false;
    SurfacePtr frame = renderer->readPixels();
    return writeAtomically(frame.get(), fullPath);
}

const std::vector<ScreenCapture::Record>& ScreenCapture::records() {
    return recordList();
}

size_t ScreenCapture::pendingCount() {
    return pendingList().size();
}

void ScreenCapture::reset() {
    pendingList().clear();
    recordList().clear();
}

void ScreenCapture::frameDrawn(Renderer& renderer) {
    if (pendingList().empty()) return;
    // Completions may ask for another capture; that one waits for the next frame.
    std::vector<Pending> serving;
    serving.swap(pendingList());
    SurfacePtr frame;
    for (auto& p : serving) {
        std::string fullPath = FileUtils::instance().writablePath() + p.fileName;
        bool ok = false;
        if (isPlainRelativeName(p.fileName)) {
            if (!frame) frame = renderer.readPixels();
            ok = writeAtomically(frame.get(), fullPath);
        }
        if (!ok) Log::write(LogPriority::Warn, "capture", "cannot write \"" + fullPath + "\"");
        recordList().push_back({GameClock::now(), fullPath, ok});
        if (p.done) p.done(ok, fullPath);
    }
}

}  // namespace eng
