/*
 * Gathers what the session and the engine's shared services hold into one JSON object, and can
 * write it to a file. Small helpers each turn one source into a JSON value, buildStateReport joins
 * them, and writeStateReport makes the text, writes it beside the target and renames it into
 * place. Much of the data comes from process-wide instances and not from the session passed in, so
 * the report describes whatever those hold at the moment of the call.
 */
#include "host/state_report.hpp"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_engine.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/store/user_default.hpp"
#include "frame/stored_keys.hpp"
#include "host/host_session.hpp"

namespace host {

namespace {

using nlohmann::json;

json storeJson() {
    json out = json::object();
    for (const auto& e : eng::UserDefault::instance().entries()) {
        // The visitor receives the value in the type it is held in, so a number stays a number in
        // the report and a text stays a text.
        std::visit([&](const auto& v) { out[e.key] = v; }, e.value);
    }
    return out;
}

json audioJson() {
    const auto& audio = eng::AudioEngine::instance();
    json events = json::array();
    for (const auto& e : audio.events()) {
        json ev = {{"t", e.t}, {"op", e.op}, {"path", e.path}, {"loop", e.loop}, {"id", e.id}};
        // Fields that mean something for one kind of event are left out of the others, so a reader
        // has to test for them first.
        if (e.op == "musicVolume") ev["value"] = e.value;
        if (!e.file.empty()) ev["file"] = e.file;
        if (e.op == "playEffect") {
            ev["pitch"] = e.pitch;
            ev["pan"] = e.pan;
            ev["gain"] = e.gain;
        }
        events.push_back(std::move(ev));
    }
    const auto& m = audio.music();
    return {{"music", {{"path", m.path}, {"playing", m.playing}, {"volume", m.volume}}},
            {"events", std::move(events)}};
}

json capturesJson() {
    json out = json::array();
    for (const auto& c : eng::ScreenCapture::records())
        out.push_back({{"t", c.t}, {"path", c.path}, {"ok", c.ok}});
    return out;
}

json urlsJson(const std::vector<eng::UrlOpened>& urls) {
    json out = json::array();
    for (const auto& u : urls) out.push_back({{"t", u.t}, {"url", u.url}});
    return out;
}

// Climbs from the node to the scene, putting each name in front of the path so far. The scene's
// own name is left out and unnamed nodes are skipped: "ok" in an unnamed node in "panel" gives
// "panel/ok". Two nodes can therefore share a path.
std::string nodePath(const eng::Node* node, const eng::Node* scene) {
    std::string path;
    for (const eng::Node* n = node; n && n != scene; n = n->getParent()) {
        if (n->getName().empty()) continue;
        path = path.empty() ? n->getName() : n->getName() + "/" + path;
    }
    return path;
}

// Walks the tree depth first, a parent before its children. An unnamed node gets no entry, but its
// children are still visited, so named nodes below it are reported.
void addNodes(const eng::Node* node, const eng::Node* scene, json& out) {
    if (node != scene && !node->getName().empty()) {
        // A position is relative to the parent, so it is the parent that converts it; a node
        // without one already has its final coordinates.
        const eng::Vec2 world = node->getParent()
                                    ? node->getParent()->convertToWorldSpace(node->getPosition())
                                    : node->getPosition();
        out.push_back({{"path", nodePath(node, scene)},
                       {"type", node->className()},
                       {"visible", node->isVisible()},
                       {"shown", node->isShown()},
                       {"x", world.x},
                       {"y", world.y},
                       {"scaleX", node->getScaleX()},
                       {"scaleY", node->getScaleY()},
                       {"opacity", node->getOpacity()}});
    }
    for (const auto& child : node->getChildren()) addNodes(child.get(), scene, out);
}

}  // namespace

json buildStateReport(const HostSession& session, const std::string& scriptError) {
    const auto& platform = eng::Platform::instance();
    const eng::Scene* running = eng::Director::instance().getRunningScene();

    json scenes = json::array();
    for (const auto& s : session.scenes()) {
        json visit = {{"t", s.t}, {"name", s.name}};
        // A negative time means there is none to report, and the field is left out.
        if (s.uncovered >= 0) visit["uncovered"] = s.uncovered;
        scenes.push_back(std::move(visit));
    }
    json hostCalls = json::array();
    for (const auto& c : platform.hostCalls())
        hostCalls.push_back({{"t", c.t}, {"method", c.method}, {"arg", c.arg}});
    json errors = json::array();
    for (const auto& e : eng::Diagnostics::errors())
        errors.push_back({{"t", e.t}, {"message", e.message}});
    json nodes = json::array();
    // Without a running scene the list stays an empty array, so the field is still there.
    if (running) addNodes(running, running, nodes);

    // The library's default object sorts its keys by name, so the order written here does not
    // reach the file. A missing exit status becomes null, which keeps it apart from an exit with
    // 0.
    json report = {
        {"time", eng::GameClock::now()},
        {"frames", eng::Director::instance().frameCount()},
        {"framesDrawn", session.framesDrawn()},
        {"scene", sceneLayerName(running)},
        {"scenes", std::move(scenes)},
        {"touchGate", game::GameSession::touchGateOpen()},
        {"store", storeJson()},
        {"audio", audioJson()},
        {"urlsOpened", urlsJson(platform.urlsOpened())},
        {"webPages", urlsJson(platform.webPages())},
        {"hostCalls", std::move(hostCalls)},
        {"captures", capturesJson()},
        {"levelsCompleted", game::GameSession::levelsCompleted()},
        {"exit", platform.exitStatus() ? json(*platform.exitStatus()) : json(nullptr)},
        {"errors", std::move(errors)},
        {"settled", session.settled()},
        {"scriptError", scriptError.empty() ? json(nullptr) : json(scriptError)},
        {"nodes", std::move(nodes)},
    };
    return report;
}

bool writeStateReport(const HostSession& session, const std::string& file,
                      const std::string& scriptError) {
    // Stored names come from the feed and engine errors quote damaged files, byte for byte;
    // neither need be UTF-8, which JSON must be. Such bytes become U+FFFD: a report with a
    // stand-in character beats no report, and the store would otherwise spoil every later run.
    // The text is made before the file is opened, so nothing is left behind should it fail.
    std::string text;
    try {
        // Indents by 2 and writes characters beyond ASCII as they are, not as escapes; the last
        // argument is what replaces broken bytes instead of throwing.
        text = buildStateReport(session, scriptError)
                   .dump(2, ' ', false, json::error_handler_t::replace);
    } catch (const json::exception&) {
        return false;
    }
    // The temporary file sits in the target's own directory, so the rename stays within one file
    // system.
    const std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text << "\n";
        // Pushes the buffered text out now, so that a full disk shows here; left to the
        // destructor, the failure would go unnoticed and a cut-off file would be renamed into
        // place.
        if (!out.flush()) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    // The block above has closed the stream by now. If the rename fails, an earlier report under
    // the final name stays as it was and only the temporary file is removed.
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace host
