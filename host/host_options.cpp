/*
 * Turns the command line and a handful of environment variables into one set of options or an
 * error message. parseOptions walks the arguments once, then refuses combinations that contradict
 * each other, then fills what is still unset from the environment and after that from defaults,
 * and checks the two URLs last. A failure in the walk or in the combination checks returns at
 * once, so with a non-empty error the options may be half filled. Variables are read through the
 * lookup passed in, so the same steps run against a table as against the real environment.
 */
#include "host/host_options.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/platform.hpp"
#include "frame/game_settings.hpp"
#include "host/autoplay.hpp"

namespace host {

namespace {

// The sample feed server serves a sample privacy page over plain http on loopback; no other
// plain http page is accepted.
bool isLoopbackHttp(const std::string& url) {
    // Each prefix includes the character after the host, so a longer host name that merely begins
    // with "localhost" does not match, and neither does the bare host without a slash or port. The
    // comparison is case-sensitive.
    for (const char* prefix :
         {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (url.rfind(prefix, 0) == 0) return true;
    return false;
}

const char* const kGameDirName = "little-helpers-game";
}  // namespace

// A variable set to nothing counts as unset, so an empty GAME_DATA_DIR falls through to the
// default instead of naming an empty path. The value is copied because getenv's storage may change
// when the environment does.
std::optional<std::string> processEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

// Only builds the path and creates nothing. With XDG_DATA_HOME=/x the result is
// /x/little-helpers-game; the last resort is relative, so it depends on the directory the game was
// started from.
std::string defaultDataDir(EnvLookup env) {
    if (auto xdg = env("XDG_DATA_HOME")) return *xdg + "/" + kGameDirName;
    if (auto home = env("HOME")) return *home + "/.local/share/" + kGameDirName;
    return std::string("./data");
}

// Written by hand: nothing ties the names, variables and defaults in this text to parseOptions, so
// a change there needs one here.
std::string usage() {
    return "usage: game [options]\n"
           "  --headless          no window and no sound device; virtual clock, frames of 1/30 s\n"
           "  --script FILE|-     play an input script (- reads standard input)\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --data-dir DIR      writable directory: store, downloads, screenshots\n"
           "                      (env GAME_DATA_DIR; default: the per-user data directory)\n"
           "  --content-dir DIR   content root (env GAME_CONTENT_DIR; default: the built content)\n"
           "  --report FILE       write the state report (JSON) when the run ends\n"
           "  --record FILE       in the window, or headless with --autoplay: write the session\n"
           "                      as an input script that replays headless to the same state\n"
           "  --feed-url URL      promotion feed server (env GAME_FEED_URL;\n"
           "                      default http://127.0.0.1:8765/)\n"
           "  --privacy-url URL   privacy-policy page: https, or http on loopback\n"
           "                      (env GAME_PRIVACY_URL)\n"
           "  --open-urls         open store links and pages with the system's opener\n"
           "                      (env GAME_OPEN_URLS=1; default: only record and log them)\n"
           "  --parental-gate     links out of the game (store and web pages) wait until a\n"
           "                      grown-up has answered the gate (env GAME_PARENTAL_GATE=1)\n"
           "  --autoplay[=1,2,..] play the levels (default: every level there is) from the start,\n"
           "                      through touches only; headless it ends when they are done\n"
           "  --monkey N          headless: N seeded random taps, drags, rubs, keys and pauses,\n"
           "                      stopping at the first engine error or lock-up\n"
           "  --seed S            the run's seed: the monkey's inputs and the parental gate's\n"
           "                      questions (headless default 1; the window takes one at\n"
           "                      random); the same seed plays the same\n"
           "  --monkey-from S     the built-in player plays S seconds first, then the monkey\n"
           "  --window-size WxH   the window's size in pixels when it opens (default 960x640)\n"
           "  --verbose           print every log line, not only warnings and errors\n"
           "  --help              this text\n";
}

// A repeated option takes its last value. --help does not stop the walk, so a bad argument after
// it still gives an error.
ParsedOptions parseOptions(const std::vector<std::string>& args, EnvLookup env) {
    ParsedOptions out;
    HostOptions& o = out.options;
    // Held apart from the options until the walk is over, so that "not given" stays distinct from
    // "given as empty": --data-dir with an empty argument still keeps GAME_DATA_DIR from being
    // asked.
    std::optional<std::string> dataDir, contentDir, feedUrl, privacyUrl;
    bool openUrls = false;
    bool parentalGate = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument, whatever it looks like, and moves i past it so the loop does
        // not read it as an option: "--script --headless" names a script called --headless. At the
        // end of the list it sets the error, and the caller has only to return.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                out.error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
            // An empty list means every level, so a plain --autoplay after --autoplay=1,2 widens
            // the run again.
            o.autoplayLevels.clear();
        } else if (a.rfind("--autoplay=", 0) == 0) {
            o.autoplay = true;
            // 11 is the length of "--autoplay=", so the parser gets just the list.
            if (!parseLevelList(a.substr(11), o.autoplayLevels)) {
                out.error = "--autoplay= needs level numbers 1 to 4 separated by commas, not \"" +
                            a.substr(11) + "\"";
                return out;
            }
        } else if (a == "--script") {
            if (!value(o.script)) return out;
        } else if (a == "--report") {
            if (!value(o.report)) return out;
        } else if (a == "--record") {
            if (!value(o.record)) return out;
        } else if (a == "--monkey-from") {
            if (!value(v)) return out;
            char* end = nullptr;
            const double s = std::strtod(v.c_str(), &end);
            // An empty value leaves end at the start, and trailing letters leave it before the
            // terminator. The range is written as negated comparisons because strtod also reads
            // "nan", for which s < 0 would be false and let it pass.
            if (end == v.c_str() || *end != '\0' || !(s >= 0) || !(s <= 3600)) {
                out.error = "--monkey-from needs seconds of play, not \"" + v + "\"";
                return out;
            }
            o.monkeyFrom = s;
        } else if (a == "--monkey" || a == "--seed") {
            if (!value(v)) return out;
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // Zero is a valid seed but not a valid monkey count, since monkeyEvents at 0 means no
            // monkey. A number too big for long comes back as the largest long and fails the upper
            // bound, which also keeps both casts below lossless.
            if (end == v.c_str() || *end != '\0' || n < (a == "--monkey" ? 1 : 0) ||
                n > 100000000) {
                out.error = a + " needs a whole number, not \"" + v + "\"";
                return out;
            }
            if (a == "--monkey") {
                o.monkeyEvents = int(n);
            } else {
                o.seed = uint32_t(n);
            }
        } else if (a == "--open-urls") {
            openUrls = true;
        } else if (a == "--parental-gate") {
            parentalGate = true;
        } else if (a == "--feed-url") {
            if (!value(v)) return out;
            feedUrl = v;
        } else if (a == "--privacy-url") {
            if (!value(v)) return out;
            privacyUrl = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return out;
            dataDir = v;
        } else if (a == "--content-dir") {
            if (!value(v)) return out;
            contentDir = v;
        } else if (a == "--window-size") {
            if (!value(v)) return out;
            int w = 0, h = 0;
            char tail = 0;
            // The %c is there to catch leftovers: "960x640" converts 2 items, "960x640p" converts
            // 3 and "960" only 1, so exactly 2 means a size and nothing after it.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 ||
                w > 16384 || h > 16384) {
                out.error = "--window-size needs WIDTHxHEIGHT in pixels, not \"" + v + "\"";
                return out;
            }
            out.options.windowWidth = w;
            out.options.windowHeight = h;
        } else if (a == "--seconds") {
            if (!value(v)) return out;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // strtod reads "inf" too, and a headless run to infinity never ends.
            if (end == v.c_str() || *end != '\0' || !(s >= 0) || !std::isfinite(s)) {
                out.error = "--seconds needs a number of seconds, not \"" + v + "\"";
                return out;
            }
            // Zero is accepted and differs from leaving the option out, which keeps seconds unset.
            o.seconds = s;
        } else {
            out.error = "unknown option \"" + a + "\"";
            return out;
        }
    }
    // Headless, only the built-in player has inputs to write down; in the window, only a
    // person's are worth it.
    if (!o.record.empty() && o.headless != o.autoplay) {
        out.error =
            "--record writes down what is played in the window by hand, or headless by "
            "the built-in player: not with " +
            std::string(o.headless ? "--headless alone" : "--autoplay in the window");
        return out;
    }
    // To have the built-in player go first, a monkey run uses --monkey-from, not --autoplay.
    if (o.monkeyEvents > 0 && (!o.script.empty() || o.autoplay || !o.record.empty())) {
        out.error = "--monkey plays by itself: not with --script, --autoplay or --record";
        return out;
    }
    // The monkey has no window mode, so asking for it is enough to make the run headless.
    if (o.monkeyEvents > 0) o.headless = true;
    if (o.autoplay && !o.script.empty()) {
        out.error = "--autoplay plays by itself: it does not take a --script as well";
        return out;
    }
    // From here on the environment is asked only for what the command line left out, which is what
    // makes the option win.
    if (!dataDir) dataDir = env("GAME_DATA_DIR");
    if (!contentDir) contentDir = env("GAME_CONTENT_DIR");
    o.dataDir = dataDir ? *dataDir : defaultDataDir(env);
    // Left empty when nobody names a content root; HostSession::start then puts in the built
    // content directory.
    o.contentDir = contentDir ? *contentDir : std::string();
    if (!feedUrl) feedUrl = env("GAME_FEED_URL");
    if (!privacyUrl) privacyUrl = env("GAME_PRIVACY_URL");
    o.feedUrl = feedUrl ? *feedUrl : game::GameSettings::kDefaultFeedUrl;
    o.privacyUrl = privacyUrl ? *privacyUrl : game::GameSettings::kDefaultPrivacyUrl;
    // Only the exact value "1" switches these on; "true" or "yes" does not. The flags can add to
    // the variable but not undo it: with the variable at 1, leaving the flag out still gives on.
    o.openUrls = openUrls || env("GAME_OPEN_URLS") == std::optional<std::string>("1");
    o.parentalGate = parentalGate || env("GAME_PARENTAL_GATE") == std::optional<std::string>("1");
    // Checked after the environment and defaults are in, so a bad URL from a variable is caught
    // just like one typed as an option. When both URLs are bad, the feed's message is the one
    // reported.
    if (!eng::Platform::isWebUrl(o.feedUrl)) {
        out.error = "the feed URL must be an http or https address: \"" + o.feedUrl + "\"";
    } else if (!eng::Platform::isWebUrl(o.privacyUrl) ||
               (o.privacyUrl.rfind("https://", 0) != 0 && !isLoopbackHttp(o.privacyUrl))) {
        out.error =
            "the privacy URL must be an https address (or http on this machine, "
            "http://127.0.0.1:PORT/...): \"" +
            o.privacyUrl + "\"";
    }
    return out;
}

}  // namespace host
