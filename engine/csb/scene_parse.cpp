/*
 * Turns the JSON text of a scene file into a tree of NodeDesc records and a TimelineData. parse()
 * builds the JSON tree, checks its format mark, then hands "root" and "timeline" to one Parser,
 * which walks them and keeps nothing of its own but the file name for its reports. The type of
 * exception decides how much a problem costs: a FieldError is caught beside the field, animation,
 * track or key that raised it and loses just that, while a FileError travels up to parse() and
 * discards the tree and the timeline together.
 */
#include "engine/csb/scene_data.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/diagnostics.hpp"

namespace eng::scene_file {
namespace {

using json = nlohmann::json;
// Compared as a whole with the file's "format" string, so a file with another value is refused
// outright rather than read in part.
constexpr const char* kFormat = "scene-1";
// Reading a node, building it and freeing it each take a level of the stack per level of the
// tree, so a damaged file nested thousands deep would end the game. Real scenes stay within
// twenty levels of JSON (a node level is two: its object and its children's array).
constexpr int kMaxNesting = 256;
constexpr int kMaxDuration = std::numeric_limits<int>::max();

// A problem that makes the whole file unusable.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A problem with one field, entry or key: it is reported and left out.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The type is tested before get(), here and in the other readers: on a wrong conversion the
// library throws its own type error, which the handlers for FieldError and FileError do not take,
// so it would leave parse(). The text in what completes "must be ..."; whoever catches the error
// puts the name of the field or key in front.
double number(const json& j, const char* what) {
    if (!j.is_number()) throw FieldError(std::string("must be ") + what);
    return j.get<double>();
}

// The test looks at how the number was written: 3 passes, but 3.0 is held as a floating-point
// number and is refused.
int integer(const json& j) {
    if (!j.is_number_integer()) throw FieldError("must be a whole number");
    return j.get<int>();
}

// Takes an array of exactly n numbers, with n at most 3. Slots past n stay 0, so [4, 5] gives {4,
// 5, 0}. One bad element refuses the whole array.
std::array<double, 3> numbers(const json& j, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) throw FieldError(std::string("must be ") + what);
    std::array<double, 3> out{};
    for (size_t i = 0; i < n; ++i) out[i] = number(j[i], what);
    return out;
}

Vec2 vec2(const json& j) {
    auto v = numbers(j, 2, "two numbers [x, y]");
    return {float(v[0]), float(v[1])};
}

// The range is checked before rounding: 254.6 becomes 255, but 255.4 is refused although it would
// round to 255, and so is -0.3. After the check the rounded value fits the byte.
uint8_t byte(const json& j) {
    double v = number(j, "a number from 0 to 255");
    if (v < 0 || v > 255) throw FieldError("must be a number from 0 to 255");
    return uint8_t(std::lround(v));
}

// One bad channel refuses the whole colour, so a node or key never gets a partly read one.
Color3B color(const json& j) {
    if (!j.is_array() || j.size() != 3) throw FieldError("must be three numbers [r, g, b]");
    return {byte(j[0]), byte(j[1]), byte(j[2])};
}

// Built on the first call and handed out by reference, so the find() of one call can be compared
// with the end() of another, as node() does. properties() and eases() work the same way.
const std::map<std::string, NodeType>& nodeTypes() {
    static const std::map<std::string, NodeType> types{{"Node", NodeType::Node},
                                                       {"Sprite", NodeType::Sprite},
                                                       {"Layer", NodeType::Layer},
                                                       {"Particle", NodeType::Particle},
                                                       {"ProgressBar", NodeType::ProgressBar}};
    return types;
}

const std::map<std::string, TimelineData::Property>& properties() {
    using P = TimelineData::Property;
    static const std::map<std::string, P> props{{"position", P::Position}, {"scale", P::Scale},
                                                {"rotation", P::Rotation}, {"opacity", P::Opacity},
                                                {"visible", P::Visible},   {"picture", P::Picture},
                                                {"color", P::Color}};
    return props;
}

const std::map<std::string, TimelineData::Ease>& eases() {
    using E = TimelineData::Ease;
    static const std::map<std::string, E> names{
        {"linear", E::Linear},           {"step", E::Step},
        {"quadIn", E::QuadIn},           {"quadOut", E::QuadOut},
        {"quadInOut", E::QuadInOut},     {"cubicIn", E::CubicIn},
        {"cubicOut", E::CubicOut},       {"cubicInOut", E::CubicInOut},
        {"sineInOut", E::SineInOut},     {"exponentialInOut", E::ExponentialInOut},
        {"bounceIn", E::BounceIn},       {"bounceOut", E::BounceOut},
        {"bounceInOut", E::BounceInOut}, {"elasticIn", E::ElasticIn},
        {"elasticOut", E::ElasticOut},   {"elasticInOut", E::ElasticInOut}};
    return names;
}

// Reads one file. The methods that build a node, animation, track or key report their own small
// problems and carry on, so one pass over a file lists many mistakes instead of stopping at the
// first.
class Parser {
public:
    explicit Parser(std::string file) : file_(std::move(file)) {}

    // Reads one node and, through nodeField(), its children. parentPath is empty for the root
    // alone, and index serves only to name a node in reports until its own name is known. A
    // FileError from a child passes straight through, since the handler here takes only
    // FieldError: one unusable node makes the whole file unusable.
    NodeDesc node(const json& j, const std::string& parentPath, size_t index) {
        std::string where = parentPath.empty()
                                ? "root node"
                                : "node #" + std::to_string(index) + " under '" + parentPath + "'";
        if (!j.is_object()) throw FileError(where + " is not an object");
        NodeDesc d;
        // The name is taken first so that the reports below can use it. A name that is not a
        // string leaves d.name empty here and is reported later by nodeField().
        if (auto it = j.find("name"); it != j.end() && it->is_string()) {
            d.name = it->get<std::string>();
            where = "node '" + (parentPath.empty() ? d.name : parentPath + "/" + d.name) + "'";
        }
        // The type must be known before the loop over the fields, because nodeField() accepts
        // "file", "percentage" and others only for certain types, and the loop may meet those
        // before "type". A node without a type keeps the default, Node.
        if (auto it = j.find("type"); it != j.end()) {
            auto type =
                it->is_string() ? nodeTypes().find(it->get<std::string>()) : nodeTypes().end();
            if (type == nodeTypes().end())
                throw FileError(where + " has unknown type " + it->dump());
            d.type = type->second;
        }
        // An unnamed root gets the path ".", as an empty path would make its children look like
        // roots in their reports: child "a" of an unnamed root is "./a", of a root "menu" it is
        // "menu/a".
        std::string path =
            parentPath.empty() ? (d.name.empty() ? "." : d.name) : parentPath + "/" + d.name;
        for (const auto& [key, value] : j.items()) {
            try {
                nodeField(d, key, value, path);
            } catch (const FieldError& e) {
                report(where + ": field '" + key + "' " + e.what() + "; skipped");
            }
        }
        return d;
    }

    // Reads the fields in whatever order they come, and works out a duration afterwards if none
    // was kept. Only a timeline that is not an object ends the file; a bad field, animation or
    // track is reported and left out.
    std::shared_ptr<TimelineData> timeline(const json& j) {
        auto t = std::make_shared<TimelineData>();
        t->file = file_;
        if (!j.is_object()) throw FileError("\"timeline\" is not an object");
        double lastFrame = 0;
        bool durationGiven = false;
        for (const auto& [key, value] : j.items()) {
            try {
                if (key == "fps") {
                    const double fps = number(value, "a positive number");
                    if (fps <= 0) throw FieldError("must be a positive number");
                    t->fps = fps;
                } else if (key == "duration") {
                    // Checked before it is kept: a skipped length must not stay behind.
                    const int duration = integer(value);
                    if (duration < 0) throw FieldError("must not be negative");
                    // Once kept, this length stands even if animations or keys reach past it. A
                    // refused one leaves durationGiven false, so the length is then derived from
                    // the content.
                    t->duration = duration;
                    durationGiven = true;
                } else if (key == "animations") {
                    if (!value.is_array()) throw FieldError("must be an array");
                    for (size_t i = 0; i < value.size(); ++i) animation(*t, value[i], i);
                } else if (key == "tracks") {
                    if (!value.is_array()) throw FieldError("must be an array");
                    for (size_t i = 0; i < value.size(); ++i) track(*t, value[i], i);
                } else {
                    throw FieldError("is unknown");
                }
            } catch (const FieldError& e) {
                report(std::string("timeline: field '") + key + "' " + e.what() + "; skipped");
            }
        }
        // Runs after the loop because it needs the complete lists. The latest animation end or key
        // wins, rounded up to a whole frame: an animation ending at 40 and a last key at 42.5 give
        // a duration of 43. With neither, the duration is 0.
        for (const auto& a : t->animations) lastFrame = std::max(lastFrame, double(a.end));
        // The back key is the latest one: track() sorts the keys and refuses a track without any,
        // so back() has something to return.
        for (const auto& tr : t->tracks) lastFrame = std::max(lastFrame, tr.keys.back().frame);
        // A key far out (a mistyped frame) makes the longest timeline an int counts; cast
        // unclamped it would be undefined, in practice a negative length.
        if (!durationGiven) t->duration = int(std::min(std::ceil(lastFrame), double(kMaxDuration)));
        return t;
    }

    void report(const std::string& what) const {
        Diagnostics::error("scene file '" + file_ + "': " + what);
    }

private:
    // Stores one field in d, or throws a FieldError that node() turns into a report. d.type must
    // be set already. A known field that does not belong to the type, such as "percentage" on a
    // Sprite, falls through to the last branch and is reported as unknown.
    void nodeField(NodeDesc& d, const std::string& key, const json& v, const std::string& path) {
        bool hasFile = d.type == NodeType::Sprite || d.type == NodeType::ProgressBar ||
                       d.type == NodeType::Particle;
        bool isBar = d.type == NodeType::ProgressBar;
        // Already handled by node(); the empty branch keeps the field from being reported as
        // unknown.
        if (key == "type") {
        } else if (key == "name") {
            // node() has taken the name if it was a string, so only the complaint about another
            // kind of value is left to do.
            if (!v.is_string()) throw FieldError("must be a string");
        } else if (key == "tag") {
            d.tag = integer(v);
        } else if (key == "position") {
            d.position = vec2(v);
        } else if (key == "anchor") {
            d.anchor = vec2(v);
        } else if (key == "size") {
            // Kept in a local until checked, so a refused size leaves d.size unset and the built
            // node keeps its own.
            Vec2 s = vec2(v);
            if (s.x < 0 || s.y < 0) throw FieldError("must not be negative");
            d.size = Size{s.x, s.y};
        } else if (key == "scale") {
            // A single number scales both axes: 2 means the same as [2, 2].
            d.scale =
                v.is_number() ? Vec2{float(v.get<double>()), float(v.get<double>())} : vec2(v);
        } else if (key == "rotation") {
            d.rotation = float(number(v, "a number"));
        } else if (key == "visible") {
            if (!v.is_boolean()) throw FieldError("must be true or false");
            d.visible = v.get<bool>();
        } else if (key == "opacity") {
            d.opacity = byte(v);
        } else if (key == "color") {
            d.color = color(v);
        } else if (key == "z") {
            d.z = integer(v);
        } else if (key == "globalZ") {
            d.globalZ = float(number(v, "a number"));
        } else if (key == "file" && hasFile) {
            if (!v.is_string()) throw FieldError("must be a string");
            d.file = v.get<std::string>();
        } else if (key == "percentage" && isBar) {
            double p = number(v, "a number from 0 to 100");
            if (p < 0 || p > 100) throw FieldError("must be a number from 0 to 100");
            d.percentage = float(p);
        } else if (key == "midpoint" && isBar) {
            d.midpoint = vec2(v);
        } else if (key == "barChangeRate" && isBar) {
            d.barChangeRate = vec2(v);
        } else if (key == "children") {
            if (!v.is_array()) throw FieldError("must be an array");
            // The recursion of the reader: node() calls back here for each child's fields. Its
            // depth is bounded because parse() has refused text nested deeper than kMaxNesting.
            // Children keep the order of the file.
            for (size_t i = 0; i < v.size(); ++i) d.children.push_back(node(v[i], path, i));
        } else {
            throw FieldError("is unknown for this type of node");
        }
    }

    // Adds one named frame range to t, or reports why not; the entry is appended only after the
    // last check, so a refused one leaves no trace. An unknown field refuses the whole animation,
    // unlike on a node, where just the field is lost.
    void animation(TimelineData& t, const json& j, size_t index) {
        std::string where = "timeline: animation #" + std::to_string(index);
        try {
            if (!j.is_object()) throw FieldError("is not an object");
            TimelineData::Animation a;
            auto name = j.find("name");
            if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
                throw FieldError("needs a name");
            a.name = name->get<std::string>();
            where = "timeline: animation '" + a.name + "'";
            if (!j.contains("start") || !j.contains("end"))
                throw FieldError("needs a start and an end frame");
            a.start = integer(j["start"]);
            a.end = integer(j["end"]);
            // Start and end may be equal, which gives an animation of a single frame.
            if (a.start < 0 || a.end < a.start)
                throw FieldError("needs 0 <= start <= end, has " + std::to_string(a.start) +
                                 " to " + std::to_string(a.end));
            for (const auto& [key, value] : j.items())
                if (key != "name" && key != "start" && key != "end")
                    throw FieldError("has unknown field '" + key + "'");
            // The first animation of a name stays and later ones are dropped, so a name stands for
            // one range in play().
            if (t.findAnimation(a.name)) throw FieldError("is given twice");
            t.animations.push_back(a);
        } catch (const FieldError& e) {
            report(where + " " + e.what() + "; skipped");
        }
    }

    // Adds one track, the keys of one property of one node, or reports why not. Two levels of
    // errors apply: a bad key costs that key, while an unknown property, an unknown field or
    // having no good key left costs the track.
    void track(TimelineData& t, const json& j, size_t index) {
        std::string where = "timeline: track #" + std::to_string(index);
        try {
            if (!j.is_object()) throw FieldError("is not an object");
            TimelineData::Track tr;
            if (auto it = j.find("node"); it != j.end()) {
                if (!it->is_string()) throw FieldError("field 'node' must be a string");
                tr.path = it->get<std::string>();
            }
            auto prop = j.find("property");
            // The string test has to come first, as find(*prop) converts the JSON value to a
            // string and would throw the library's own error on another type.
            auto known = prop != j.end() && prop->is_string() ? properties().find(*prop)
                                                              : properties().end();
            if (known == properties().end())
                throw FieldError("has unknown property " +
                                 (prop == j.end() ? "(none)" : prop->dump()));
            tr.property = known->second;
            where += " ('" + tr.path + "' " + known->first + ")";
            for (const auto& [key, value] : j.items())
                if (key != "node" && key != "property" && key != "keys")
                    throw FieldError("has unknown field '" + key + "'");
            auto keys = j.find("keys");
            if (keys == j.end() || !keys->is_array()) throw FieldError("needs an array of keys");
            // The inner handler keeps a bad key from ending the track: of three keys with the
            // second one bad, the first and third are kept.
            for (size_t i = 0; i < keys->size(); ++i) {
                try {
                    tr.keys.push_back(key((*keys)[i], tr.property));
                } catch (const FieldError& e) {
                    report(where + ": key #" + std::to_string(i) + " " + e.what() + "; skipped");
                }
            }
            // The timeline code takes front() and back() of the keys without asking, so a track
            // must hold at least one.
            if (tr.keys.empty()) throw FieldError("has no usable key");
            // Keys may be written in any order, but sampling searches them by frame. The sort is
            // stable so that keys on the same frame keep the file's order, which allows a jump:
            // with keys at 0, 10 (A), 10 (B) and 20, the value runs towards A and continues from B
            // at frame 10.
            std::stable_sort(tr.keys.begin(), tr.keys.end(),
                             [](const auto& a, const auto& b) { return a.frame < b.frame; });
            t.tracks.push_back(std::move(tr));
        } catch (const FieldError& e) {
            report(where + " " + e.what() + "; skipped");
        }
    }

    // Reads one key; the property decides which form the value must have and where it is kept.
    // Numbers go into k.value from slot 0 on, a picture name into k.picture. The frame need not be
    // whole, so a key at 12.5 is accepted.
    TimelineData::Key key(const json& j, TimelineData::Property property) {
        using P = TimelineData::Property;
        if (!j.is_object()) throw FieldError("is not an object");
        TimelineData::Key k;
        for (const auto& [name, value] : j.items())
            if (name != "frame" && name != "value" && name != "ease")
                throw FieldError("has unknown field '" + name + "'");
        if (!j.contains("frame") || !j.contains("value"))
            throw FieldError("needs a frame and a value");
        k.frame = number(j["frame"], "a frame number");
        if (k.frame < 0) throw FieldError("has a negative frame");
        const json& v = j["value"];
        switch (property) {
            case P::Position:
                k.value = numbers(v, 2, "a value of two numbers [x, y]");
                break;
            case P::Scale:
                // One number stands for both axes, as in a node's "scale"; the third slot is not
                // used for a scale.
                if (v.is_number())
                    k.value = {v.get<double>(), v.get<double>(), 0};
                else
                    k.value = numbers(v, 2, "a value of a number or [sx, sy]");
                break;
            case P::Rotation:
                k.value[0] = number(v, "a value in degrees");
                break;
            case P::Opacity:
                // Goes through byte(), so a key's opacity is rounded and limited to 0 to 255 just
                // like a node's.
                k.value[0] = byte(v);
                break;
            case P::Visible:
                if (!v.is_boolean()) throw FieldError("needs a value of true or false");
                k.value[0] = v.get<bool>() ? 1 : 0;
                break;
            case P::Picture:
                if (!v.is_string()) throw FieldError("needs a picture file name");
                k.picture = v.get<std::string>();
                break;
            case P::Color: {
                Color3B c = color(v);
                k.value = {double(c.r), double(c.g), double(c.b)};
                break;
            }
        }
        // Reported here instead of thrown, because a FieldError would drop the key with its frame
        // and value over a wrong ease alone.
        if (auto e = j.find("ease"); e != j.end()) {
            auto known = e->is_string() ? eases().find(*e) : eases().end();
            if (known == eases().end())
                report("timeline: unknown ease " + e->dump() + "; linear is used");
            else
                k.ease = known->second;
        }
        return k;
    }

    std::string file_;
};
}  // namespace

// Never returns null, and ends in one of two states: error empty, with root and timeline set as
// far as the file has them, or error filled and both null. A file without a root or a timeline is
// accepted; the caller finds out what is there.
std::shared_ptr<const SceneData> parse(const std::string& file, const std::string& text) {
    auto data = std::make_shared<SceneData>();
    data->file = file;
    Parser parser(file);
    try {
        json j;
        try {
            // Refused while it is read: the reader itself does not recurse, but what uses the
            // tree afterwards does.
            j = json::parse(text, [](int depth, json::parse_event_t event, json&) {
                const bool opens = event == json::parse_event_t::object_start ||
                                   event == json::parse_event_t::array_start;
                // The outermost object has depth 0, so 256 levels pass and the 257th is refused.
                // The root node opens at depth 1 and each generation adds 2: a node 127
                // generations below the root opens at 255 and passes, but a children array of its
                // own would be refused. FileError is no json::exception, so it skips the handler
                // below and reaches the outer one.
                if (opens && depth >= kMaxNesting)
                    throw FileError("is nested more than " + std::to_string(kMaxNesting) +
                                    " levels deep");
                return true;
            });
        } catch (const json::exception& e) {
            // Not only syntax: a number past the double range (1e400) is refused as well.
            throw FileError(std::string("is not valid JSON: ") + e.what());
        }
        if (!j.is_object()) throw FileError("is not a JSON object");
        auto format = j.find("format");
        // The search result is tested first, as end() must not be dereferenced. A format that is
        // not a string simply compares unequal.
        if (format == j.end() || *format != kFormat)
            throw FileError(std::string("has no \"format\": \"") + kFormat + "\"");
        for (const auto& [key, value] : j.items())
            if (key != "format" && key != "root" && key != "timeline")
                parser.report("unknown field '" + key + "'; skipped");
        if (auto root = j.find("root"); root != j.end()) data->root = parser.node(*root, "", 0);
        if (auto tl = j.find("timeline"); tl != j.end()) data->timeline = parser.timeline(*tl);
    } catch (const FileError& e) {
        // The timeline may fail after the tree was read, so both are cleared: users of the data
        // test root and timeline and must not find half a file.
        data->error = e.what();
        data->root.reset();
        data->timeline.reset();
        parser.report(data->error);
    }
    return data;
}

}  // namespace eng::scene_file
