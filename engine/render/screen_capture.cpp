/*
 * Requests wait in one process-wide list until the renderer passes a drawn frame to frameDrawn,
 * which takes the whole list, reads the pixels once for all it can and turns each valid name into
 * a PNG under the writable directory. savePng takes the same path at once, without the list.
 * Either way the picture is encoded in memory, written to a temporary file and renamed into place.
 * Both lists are shared without a lock, so calls belong on one thread.
 */
#include "engine/render/screen_capture.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/base/game_clock.hpp"
#include "engine/base/log.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

namespace {

// A name is kept as it was given and checked only when served, so a bad one fails through its
// completion like a failed write.
struct Pending {
    ScreenCapture::Done done;
    std::string fileName;
};

std::vector<Pending>& pendingList() {
    static auto* list = new std::vector<Pending>;  // never destroyed: see services.hpp
    return *list;
}

std::vector<ScreenCapture::Record>& recordList() {
    static auto* list =
        new std::vector<ScreenCapture::Record>;  // never destroyed: see services.hpp
    return *list;
}

// The PNG encoder ignores what its writes return, so it reports success on a full disk. It writes
// into memory instead; the bytes then reach the file through writes whose results we check.
bool encodePng(SDL_Surface* frame, std::vector<unsigned char>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows the vector, which must outlive it; the callbacks find the bytes
    // through this pointer.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // Only "where am I" is answerable: the bytes are appended, never rewritten.
        if (whence != RW_SEEK_CUR || offset != 0) return SDL_SetError("cannot seek");
        return self->size(self);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const unsigned char*>(data);
        bytes->insert(bytes->end(), from, from + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    // The 0 keeps the stream ours after the save, so the close below frees it exactly once whether
    // or not encoding worked.
    const bool ok = IMG_SavePNG_RW(frame, rw, 0) == 0 && !out.empty();
    SDL_RWclose(rw);
    return ok;
}

// Writes every byte, makes sure they are on the disk, and checks the file holds exactly them:
// only then may it replace the previous picture.
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes,
               std::string& reason) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // One write may take less than it was given: of 10000 bytes, if 4096 go first, the next round
    // starts at 4096 with 5904 left. An interrupted call that wrote nothing is simply repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            reason = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        reason = std::string("cannot flush: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    struct stat written {};
    // Measured while the descriptor is still open but judged after the close, so a wrong size
    // leaves no descriptor behind.
    const bool sized = ::fstat(fd, &written) == 0 && size_t(written.st_size) == bytes.size();
    if (::close(fd) != 0) {
        reason = std::string("cannot close: ") + std::strerror(errno);
        return false;
    }
    if (!sized) {
        reason = "the file does not hold the whole picture";
        return false;
    }
    return true;
}

bool writeAtomically(SDL_Surface* frame, const std::string& fullPath) {
    if (!frame || fullPath.empty()) return false;
    std::vector<unsigned char> png;
    if (!encodePng(frame, png)) {
        Log::write(LogPriority::Warn, "capture", std::string("cannot encode: ") + IMG_GetError());
        return false;
    }
    // In the target's own directory, so the rename stays within one file system and swaps the
    // picture in one step; the process id keeps two programs saving the same name apart.
    std::string tmp = fullPath + ".tmp-" + std::to_string(::getpid());
    std::string reason;
    if (!writeFile(tmp, png, reason)) {
        Log::write(LogPriority::Warn, "capture", "cannot write \"" + tmp + "\": " + reason);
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
    // Runs while a step is left: "shots/a.png" gives "shots" and "a.png", then start passes the
    // size and the loop ends. "a//b" gives an empty step and is refused.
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
    // Before the first frame there is no picture to read. The path is used as it stands, without
    // the name check requests go through.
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
            // Read at the first valid name and shared by the rest; a failed read leaves it null,
            // so the next valid name tries again.
            if (!frame) frame = renderer.readPixels();
            ok = writeAtomically(frame.get(), fullPath);
        }
        if (!ok) Log::write(LogPriority::Warn, "capture", "cannot write \"" + fullPath + "\"");
        // Recorded before the completion runs, so the completion already finds its own entry in
        // records(). A refused name is recorded too.
        recordList().push_back({GameClock::now(), fullPath, ok});
        if (p.done) p.done(ok, fullPath);
    }
}

}  // namespace eng
