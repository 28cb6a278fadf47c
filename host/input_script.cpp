/*
 * Reads an input script into a list of checked commands, one per line, without running them.
 * parseScript strips comments and takes the first word of a line as the command name; parseLine
 * then pulls the arguments from the same LineReader, which moves forward through the words and
 * cannot go back. drag takes its own path, parseDrag, which starts again from the line's text. The
 * first bad line ends the parse with its number in the error.
 */
#include "host/input_script.hpp"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace host {

namespace {

using Kind = ScriptCommand::Kind;

// Points far beyond the screen still reach the game (a drag may start off it), but one past the
// float range arrives as infinity and leaves NaN wherever it is used.
constexpr double kMaxCoordinate = 100000;
// A wait is run frame by frame and a settle in real time: an hour of either is already far more
// than any script needs, and a typo such as "wait 1e9" would otherwise never end.
constexpr double kMaxSeconds = 3600;

// The whole word must be a number, so "10s" is refused, as are "inf" and "nan", which strtod would
// read. out may be overwritten even when the result is false.
bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

class LineReader {
public:
    explicit LineReader(const std::string& text) : words_(text) {}

    bool word(std::string& out) { return static_cast<bool>(words_ >> out); }
    // Uses up a word when there is one, so it can only be the last question put to a reader.
    bool atEnd() {
        std::string rest;
        return !(words_ >> rest);
    }
    // Takes one word for @NAME or two for X Y. A named point leaves the coordinates alone, so
    // whoever runs the command has to look at node first.
    bool point(ScriptPoint& out, std::string& error) {
        std::string first;
        if (!word(first)) {
            error = "expected a point (X Y or @NAME)";
            return false;
        }
        if (first[0] == '@') {
            out.node = first.substr(1);
            if (out.node.empty()) {
                error = "\"@\" needs a node name";
                return false;
            }
            return true;
        }
        std::string second;
        double x = 0, y = 0;
        if (!parseNumber(first, x) || !word(second) || !parseNumber(second, y)) {
            error = "expected a point (X Y or @NAME)";
            return false;
        }
        if (std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate) {
            error = "a point's coordinates run from -100000 to 100000";
            return false;
        }
        out.at = {float(x), float(y)};
        return true;
    }
    // Read as a floating-point number and then tested for wholeness, so "1e2" counts as 100 while
    // "2.5" is refused. The upper limit keeps the cast to int in range.
    bool count(int& out, std::string& error) {
        std::string w;
        double n = 0;
        if (!word(w) || !parseNumber(w, n) || n < 1 || n != std::floor(n) || n > 100000) {
            error = "expected a whole number of moves (1 or more)";
            return false;
        }
        out = int(n);
        return true;
    }

private:
    std::istringstream words_;
};

// Expects the command name to have been taken from r already. On false, c may be partly filled and
// error says why.
bool parseLine(LineReader& r, const std::string& name, ScriptCommand& c, std::string& error) {
    std::string w;
    if (name == "wait") {
        c.kind = Kind::Wait;
        if (!r.word(w) || !parseNumber(w, c.seconds) || c.seconds < 0) {
            error = "wait needs a number of seconds";
            return false;
        }
        if (c.seconds > kMaxSeconds) {
            error = "wait is longer than 3600 seconds";
            return false;
        }
    } else if (name == "down" || name == "move" || name == "up" || name == "cancel" ||
               name == "tap") {
        c.kind = name == "down"     ? Kind::Down
                 : name == "move"   ? Kind::Move
                 : name == "up"     ? Kind::Up
                 : name == "cancel" ? Kind::Cancel
                                    : Kind::Tap;
        if (!r.point(c.p, error)) return false;
    } else if (name == "settle") {
        c.kind = Kind::Settle;
        // Stands when no number follows; a bare "settle" waits up to 10 seconds.
        c.seconds = 10;
        if (r.word(w) && (!parseNumber(w, c.seconds) || c.seconds < 0)) {
            error = "settle takes a number of seconds";
            return false;
        }
        if (c.seconds > kMaxSeconds) {
            error = "settle is longer than 3600 seconds";
            return false;
        }
    } else if (name == "rub") {
        c.kind = Kind::Rub;
        if (!r.point(c.p, error) || !r.point(c.q, error) || !r.count(c.count, error)) return false;
    } else if (name == "key") {
        c.kind = Kind::Key;
        // The result can be ignored: with no word, w stays empty, matches neither name and ends in
        // the error below.
        r.word(w);
        if (w == "back") {
            c.keyCode = 6;
        } else if (w == "backspace") {
            c.keyCode = 7;
        } else {
            error = "key needs \"back\" or \"backspace\"";
            return false;
        }
    } else if (name == "seed") {
        c.kind = Kind::Seed;
        double n = 0;
        // A double holds every 32-bit whole number exactly, so the comparison and the cast lose
        // nothing: 4294967295 passes and 4294967296 does not.
        if (!r.word(w) || !parseNumber(w, n) || n < 0 || n != std::floor(n) || n > 4294967295.0) {
            error = "seed needs a whole number from 0 to 4294967295";
            return false;
        }
        c.seed = uint32_t(n);
    } else if (name == "snap" || name == "report") {
        c.kind = name == "snap" ? Kind::Snap : Kind::Report;
        // The name is a single word, so a file name with spaces fails the check for leftover words
        // below.
        if (!r.word(c.file)) {
            error = name + " needs a file name";
            return false;
        }
    } else {
        error = "unknown command \"" + name + "\"";
        return false;
    }
    if (!r.atEnd()) {
        error = "unexpected words after " + name;
        return false;
    }
    return true;
}

// drag takes an optional count, which the generic "nothing after" check cannot see.
bool parseDrag(const std::string& text, ScriptCommand& c, std::string& error) {
    // Starts from the full line, so the command name has to be skipped again. Without a count the
    // drag makes 10 moves.
    LineReader r(text);
    std::string name;
    r.word(name);
    c.kind = Kind::Drag;
    c.count = 10;
    if (!r.point(c.p, error) || !r.point(c.q, error)) return false;
    if (r.atEnd()) return true;
    // atEnd has just swallowed the word that should be the count, so a second reader goes over the
    // line again. Its points come from the same text that parsed a moment ago, hence the unchecked
    // results.
    LineReader again(text);
    again.word(name);
    again.point(c.p, error);
    again.point(c.q, error);
    if (!again.count(c.count, error)) return false;
    if (!again.atEnd()) {
        error = "unexpected words after drag";
        return false;
    }
    return true;
}

}  // namespace

ParsedScript parseScript(std::istream& in) {
    ParsedScript out;
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++lineNo;
        // Without a '#', find returns npos and substr keeps the whole line. The cut ignores
        // context, so a file or node name cannot contain '#'.
        std::string text = raw.substr(0, raw.find('#'));
        LineReader r(text);
        std::string name;
        if (!r.word(name)) continue;
        ScriptCommand c;
        c.line = lineNo;
        std::string error;
        bool ok = name == "drag" ? parseDrag(text, c, error) : parseLine(r, name, c, error);
        if (!ok) {
            out.error = "line " + std::to_string(lineNo) + ": " + error;
            // Drops the commands read so far, so a script with an error leaves nothing to play.
            out.commands.clear();
            return out;
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

}  // namespace host
