/*
 * Turns JSON manifest files into picture and sound entries, and stops with an exception at the
 * first thing it can't accept. A file is parsed, its array is found, and each element is split
 * into fixed fields and leftover parameters; the name is checked before the entry is kept. Reading
 * several files goes through the single-file readers and adds a second set of names that spans the
 * files. Since errors throw, a caller gets a complete result or none.
 */
#include "manifest.hpp"

#include <fstream>
#include <set>
#include <stdexcept>

namespace gen {

namespace {

// A parse error is rethrown with the path in front, because the library's message knows the
// position in the text but not which file it came from.
nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: the subtraction is unsigned and would wrap round for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Names become files under the content root: keep them relative and inside it.
void checkName(const std::string& where, const std::string& name, std::set<std::string>& seen,
               const std::vector<std::string>& extensions) {
    // Two dots are refused wherever they stand, so "a..b.png" fails just as "../a.png" does.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos ||
        name.find('\\') != std::string::npos)
        throw std::runtime_error(where + ": bad name '" + name + "'");
    bool extensionOk = false;
    for (const std::string& e : extensions) extensionOk = extensionOk || endsWith(name, e);
    if (!extensionOk) throw std::runtime_error(where + ": unexpected extension in '" + name + "'");
    // Insertion doubles as the duplicate test: second is false when the name was already in the
    // set.
    if (!seen.insert(name).second)
        throw std::runtime_error(where + ": duplicate name '" + name + "'");
}

// The result refers into doc, so the caller has to keep doc alive while it loops over the entries.
const nlohmann::json& entries(const nlohmann::json& doc, const char* key, const std::string& path) {
    if (!doc.is_object() || !doc.contains(key) || !doc.at(key).is_array())
        throw std::runtime_error(path + ": expected an object with an array \"" + key + "\"");
    return doc.at(key);
}

}  // namespace

std::vector<PictureEntry> readPictureManifest(const std::string& path) {
    nlohmann::json doc = readJson(path);
    std::vector<PictureEntry> out;
    std::set<std::string> seen;
    for (const nlohmann::json& e : entries(doc, "pictures", path)) {
        // Earlier entries were all pushed, so out.size() is the zero-based index of this one.
        std::string where = path + " entry " + std::to_string(out.size());
        try {
            PictureEntry entry;
            entry.name = e.at("name").get<std::string>();
            entry.kind = e.at("kind").get<std::string>();
            const nlohmann::json& size = e.at("size");
            if (!size.is_array() || size.size() != 2)
                throw std::runtime_error("size must be [w, h]");
            // The range is not looked at here; paintPicture refuses sizes outside 1 to 4096.
            entry.width = size[0].get<int>();
            entry.height = size[1].get<int>();
            // Copies the whole element and then drops the fixed fields, so a key unknown here
            // still reaches the painter.
            entry.params = e;
            for (const char* k : {"name", "kind", "size"}) entry.params.erase(k);
            checkName(where, entry.name, seen, {".png", ".jpg"});
            out.push_back(std::move(entry));
        } catch (const nlohmann::json::exception& ex) {
            throw std::runtime_error(where + ": " + ex.what());
        }
    }
    return out;
}

std::vector<SoundEntry> readSoundManifest(const std::string& path) {
    nlohmann::json doc = readJson(path);
    std::vector<SoundEntry> out;
    std::set<std::string> seen;
    for (const nlohmann::json& e : entries(doc, "sounds", path)) {
        std::string where = path + " entry " + std::to_string(out.size());
        try {
            SoundEntry entry;
            entry.name = e.at("name").get<std::string>();
            entry.kind = e.at("kind").get<std::string>();
            entry.params = e;
            for (const char* k : {"name", "kind"}) entry.params.erase(k);
            // The game asks for .mp3 names; the files hold WAV data, which the mixer detects.
            checkName(where, entry.name, seen, {".mp3", ".wav", ".ogg"});
            out.push_back(std::move(entry));
        } catch (const nlohmann::json::exception& ex) {
            throw std::runtime_error(where + ": " + ex.what());
        }
    }
    return out;
}

Manifest readManifests(const std::vector<std::string>& paths) {
    Manifest all;
    std::set<std::string> seen;
    // Each reader starts with an empty set of its own, so a name repeated in two files is noticed
    // here.
    auto claim = [&](const std::string& path, const std::string& name) {
        if (!seen.insert(name).second)
            throw std::runtime_error(path + ": '" + name + "' is already in another manifest");
    };
    for (const std::string& path : paths) {
        // Parsed here just to see which arrays the file has; the readers below open and parse it
        // again.
        nlohmann::json doc = readJson(path);
        const bool hasPictures = doc.is_object() && doc.contains("pictures");
        const bool hasSounds = doc.is_object() && doc.contains("sounds");
        if (!hasPictures && !hasSounds)
            throw std::runtime_error(path + ": expected \"pictures\" or \"sounds\"");
        if (hasPictures) {
            for (auto& p : readPictureManifest(path)) {
                // The name has to be claimed before the move on the next line empties the entry.
                claim(path, p.name);
                all.pictures.push_back(std::move(p));
            }
        }
        if (hasSounds) {
            for (auto& snd : readSoundManifest(path)) {
                claim(path, snd.name);
                all.sounds.push_back(std::move(snd));
            }
        }
    }
    return all;
}

}  // namespace gen
