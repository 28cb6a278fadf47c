#include <SDL.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/audio/audio_engine.hpp"
#include "engine/audio/sdl_audio_backend.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/net/net_service.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "frame/screen_layout.hpp"
#include "host/autoplay.hpp"
#include "host/host_runs.hpp"
#include "host/host_session.hpp"
#include "host/input_recorder.hpp"
#include "host/state_report.hpp"
#include "host/window_point.hpp"
#include "root/game_session.hpp"

namespace host {

namespace {

// The video subsystem stays up until the process ends: shutting it down unloads the display
// libraries SDL opened, which then hides their own leftovers from the leak checker's filters.
struct SdlVideo {
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
};

// Transfers the game asks for before its first picture wait for it (see holdTransfers), and
// not past the window.
struct TransfersHeld {
    TransfersHeld() { eng::net::holdTransfers(true); }
    ~TransfersHeld() { eng::net::holdTransfers(false); }
    TransfersHeld(const TransfersHeld&) = delete;
    TransfersHeld& operator=(const TransfersHeld&) = delete;
};

// Where the window's inputs go: straight to the session, or through the recorder, which gives
// the session one a frame as a replay will.
struct InputSink {
    HostSession& session;
    InputRecorder* recorder;
    void touch(eng::TouchPhase phase, eng::Vec2 at) {
        if (recorder) {
            recorder->touch(phase, at);
        } else {
            session.touch(phase, at);
        }
    }
    void key(eng::KeyCode code) {
        if (recorder) {
            recorder->key(code);
        } else {
            session.key(code);
        }
    }
};

void handle(const SDL_Event& e, HostSession& session, InputSink& input, eng::Renderer& renderer,
            bool& quit) {
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                input.touch(eng::TouchPhase::Began, windowPointToDesign(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (session.fingerDown() && (e.motion.state & SDL_BUTTON_LMASK))
                input.touch(eng::TouchPhase::Moved, windowPointToDesign(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                input.touch(eng::TouchPhase::Ended, windowPointToDesign(e.button.x, e.button.y));
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE) input.key(eng::KeyCode::Back);
            if (e.key.keysym.sym == SDLK_BACKSPACE) input.key(eng::KeyCode::Backspace);
            break;
        case SDL_WINDOWEVENT:
            // What the window showed may be gone: the next frame is drawn and shown whole.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN)
                renderer.redrawAll();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                game::GameSession::setSurfaceSize(e.window.data1, e.window.data2);
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                session.enterBackground();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                session.enterForeground();
            }
            break;
        default:
            break;
    }
}

}  // namespace

int runWindowed(const HostOptions& options) {
    SdlVideo video;
    if (!video.ok) {
        std::cerr << "game: no display to open a window on (" << SDL_GetError()
                  << "). Run with --headless, or under a virtual display:\n"
                     "  xvfb-run -a -s \"-screen 0 960x640x24\" bash tools/run.sh\n";
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow(
        "Little Helpers", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        options.windowWidth ? options.windowWidth : int(game::kDesignSize.width),
        options.windowHeight ? options.windowHeight : int(game::kDesignSize.height),
        SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::cerr << "game: cannot open a window: " << SDL_GetError() << "\n";
        return 2;
    }
    int status = 2;
    {
        TransfersHeld transfers;
        HostSession session(options);
        // The demo: the player at a pace a person can follow; the mouse still works alongside.
        std::unique_ptr<AutoPlayer> player;
        if (options.autoplay)
            player = std::make_unique<AutoPlayer>(session, options.autoplayLevels,
                                                  AutoPlayer::demoPace());
        bool playerReported = false;
        auto renderer = eng::Renderer::createForWindow(window);
        if (renderer && session.start()) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            game::GameSession::setSurfaceSize(w, h);
            session.setDrawer([&renderer, &session] {
                renderer->drawFrame();
                renderer->present();
                session.countDrawnFrame();
                // Sound is a nicety: the first picture does not wait for the device, which opens
                // on a worker once it is shown; without one the game plays on silently. The
                // transfers asked for meanwhile (the feed) begin then too.
                if (session.framesDrawn() == 1) {
                    eng::AudioEngine::instance().openBackendInBackground([] {
                        auto opened = eng::SdlAudioBackend::open();
                        // SDL keeps the text of its last error for each thread that calls it.
                        SDL_TLSCleanup();
                        return opened;
                    });
                    eng::net::holdTransfers(false);
                }
            });
            std::unique_ptr<InputRecorder> recorder;
            if (!options.record.empty())
                recorder = std::make_unique<InputRecorder>("in the window", session.seed());
            InputSink input{session, recorder.get()};
            bool quit = false;
            Uint64 last = SDL_GetPerformanceCounter();
            const double freq = double(SDL_GetPerformanceFrequency());
            // The first frame is due at once, a frame's time into the game as every other is:
            // the window's first picture does not wait out an interval that follows nothing.
            bool first = true;
            while (!quit && !session.ended()) {
                const double interval = eng::Director::instance().getAnimationInterval();
                Uint64 now = SDL_GetPerformanceCounter();
                double elapsed = first ? interval : double(now - last) / freq;
                first = false;
                if (elapsed < interval) {
                    // One sleep for the whole remainder, to the nanosecond: whole milliseconds
                    // rounded down would wake early and spin through zero-length waits.
                    std::this_thread::sleep_for(std::chrono::duration<double>(interval - elapsed));
                    now = SDL_GetPerformanceCounter();
                    elapsed = double(now - last) / freq;
                }
                last = now;
                // The events that came meanwhile, once a frame, just before the frame they
                // belong to: the window is asked for them once a frame, not also before the sleep.
                SDL_Event e;
                while (SDL_PollEvent(&e)) handle(e, session, input, *renderer, quit);
                if (player && !player->done()) player->step();
                if (player && player->done() && !playerReported) {
                    playerReported = true;
                    for (const auto& note : player->notes())
                        std::cerr << "game: autoplay: " << note << "\n";
                    if (!player->error().empty())
                        std::cerr << "game: autoplay: " << player->error() << "\n";
                }
                if (recorder) {
                    // Fixed frames, as the replay has them.
                    recorder->frame(session);
                } else {
                    // A long stall (a dragged window) must not fast-forward the game.
                    session.frame(std::min(elapsed, 0.1));
                }
                if (options.seconds && eng::GameClock::now() >= *options.seconds) quit = true;
            }
            status = 0;
            if (recorder && !recorder->save(options.record)) {
                std::cerr << "game: cannot write the recording \"" << options.record << "\"\n";
                status = 2;
            }
            if (!options.report.empty()) writeStateReport(session, options.report);
            if (auto exit = eng::Platform::instance().exitStatus()) status = *exit;
            eng::AudioEngine::instance().setBackend(nullptr);
        }
        renderer.reset();
    }
    SDL_DestroyWindow(window);
    return status;
}

}  // namespace host
