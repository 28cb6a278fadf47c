// The game's vocabulary held to the content: every sound, content file and node name that
// frame/sound_paths.hpp, frame/content_files.hpp and frame/node_names.hpp give the code is in the
// content as the code spells it, and what the content makes for the code to ask for is named
// there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/sound_paths.hpp"
#include "levels/dressup/dress_up_tables.hpp"

namespace {

namespace fs = std::filesystem;

nlohmann::json readJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

std::vector<std::string> spelledOut(std::span<const char* const> names,
                                    std::span<const game::NumberedName> numbered = {}) {
    std::vector<std::string> out(names.begin(), names.end());
    for (const game::NumberedName& family : numbered)
        for (int n = family.first; n <= family.last; ++n) out.push_back(family.at(n));
    return out;
}

// Every node of a scene file's tree, as the names from the root down to it ("" for a node
// without one).
using Chain = std::vector<std::string>;
void collectChains(const nlohmann::json& node, Chain above, std::vector<Chain>& out) {
    if (!node.is_object()) return;
    above.push_back(node.value("name", ""));
    out.push_back(above);
    if (node.contains("children"))
        for (const auto& child : node.at("children")) collectChains(child, above, out);
}
std::vector<Chain> nodeChains(const nlohmann::json& scene) {
    std::vector<Chain> chains;
    if (scene.is_object() && scene.contains("root")) collectChains(scene.at("root"), {}, chains);
    return chains;
}

// Whether the tree has a node the path reaches, each of its names a child of the one before,
// as the engine goes down "a/b".
bool holds(const std::vector<Chain>& chains, const std::string& path) {
    Chain steps;
    std::stringstream in(path);
    for (std::string step; std::getline(in, step, '/');) steps.push_back(step);
    for (const Chain& chain : chains)
        if (chain.size() >= steps.size() &&
            std::equal(steps.rbegin(), steps.rend(), chain.rbegin()))
            return true;
    return false;
}

class Vocabulary : public testing::Test {
protected:
    // What the content is made of: every file the manifests generate, and every file the build
    // copies from content/root. Those are read where they are kept, not in the built content
    // root, which holds on to a renamed file's old copy until it is cleaned.
    static void SetUpTestSuite() {
        made_.clear();
        madeSounds_.clear();
        madeSpeech_.clear();
        std::istringstream list(CONTENT_MANIFESTS);
        for (std::string path; std::getline(list, path, '|');) {
            const nlohmann::json doc = readJson(path);
            for (const char* key : {"pictures", "sounds"})
                if (doc.contains(key))
                    for (const auto& entry : doc.at(key)) {
                        made_.insert(entry.at("name").get<std::string>());
                        if (std::string(key) == "sounds")
                            madeSounds_.push_back(entry.at("name").get<std::string>());
                        if (std::string(key) == "sounds" && entry.value("kind", "") == "speech")
                            madeSpeech_.insert(entry.at("name").get<std::string>());
                    }
        }
        for (const auto& entry : fs::recursive_directory_iterator(CONTENT_SOURCE_ROOT)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = fs::relative(entry.path(), CONTENT_SOURCE_ROOT).string();
            made_.insert(name);
            copied_.push_back(name);
        }
    }

    // The content file the game finds for a name: the content root first, then the search path
    // in its order; empty when there is none.
    static std::string resolve(const std::string& name) {
        if (made_.count(name)) return name;
        for (const char* dir : game::kContentSearchPaths)
            if (made_.count(std::string(dir) + "/" + name)) return std::string(dir) + "/" + name;
        return {};
    }
    static std::set<std::string> resolved(const std::vector<std::string>& names) {
        std::set<std::string> out;
        for (const auto& name : names) out.insert(resolve(name));
        return out;
    }
    static std::vector<std::string> copiedEndingIn(const std::string& extension) {
        std::vector<std::string> out;
        for (const auto& name : copied_)
            if (fs::path(name).extension() == extension) out.push_back(name);
        return out;
    }

    static std::vector<std::string> sounds() {
        std::vector<std::string> all =
            spelledOut(game::sounds::kEverySound, game::sounds::kEveryNumberedSound);
        const std::vector<std::string> lines = spokenLines();
        all.insert(all.end(), lines.begin(), lines.end());
        all.insert(all.end(), game::sounds::kNotPlayed.begin(), game::sounds::kNotPlayed.end());
        return all;
    }
    // What the code says through Music::speak, one name each.
    static std::vector<std::string> spokenLines() {
        std::vector<std::string> all;
        for (game::sounds::SpokenLine line : game::sounds::kEverySpokenLine)
            all.push_back(line.path);
        for (const game::sounds::SpokenLines& family : game::sounds::kEveryNumberedSpokenLine)
            for (int n = family.names.first; n <= family.names.last; ++n)
                all.push_back(family.names.at(n));
        return all;
    }
    static std::vector<std::string> pictures() {
        namespace p = game::pictures;
        std::vector<std::string> all = spelledOut(p::kEveryPicture, p::kEveryNumberedPicture);
        all.insert(all.end(), p::kGateWords.begin(), p::kGateWords.end());
        // The dress-up items, every picture of every part their tables wear them as.
        for (const game::dressup::LevelConfig* level :
             {&game::dressup::kLevel3, &game::dressup::kLevel4})
            for (int k = 0; k < game::dressup::kCategoryCount; ++k)
                for (int n = 1; n <= game::dressup::kItemsPerCategory; ++n) {
                    const game::dressup::Category& category = level->categories[size_t(k)];
                    all.push_back(p::itemPicture(level->itemFolderPrefix, k, p::kGridPart, n));
                    for (int part = 0; part < category.partCount; ++part)
                        all.push_back(p::itemPicture(level->itemFolderPrefix, k,
                                                     category.parts[size_t(part)].pictures, n));
                }
        return all;
    }
    static std::vector<std::string> sceneFiles() {
        return spelledOut(game::scene_files::kEverySceneFile,
                          game::scene_files::kEveryNumberedSceneFile);
    }
    static std::vector<std::string> particleFiles() {
        return spelledOut(game::particles::kEveryParticleFile);
    }

    static std::set<std::string> made_;
    static std::vector<std::string> madeSounds_;
    static std::set<std::string> madeSpeech_;
    static std::vector<std::string> copied_;
};

std::set<std::string> Vocabulary::made_;
std::vector<std::string> Vocabulary::madeSounds_;
std::set<std::string> Vocabulary::madeSpeech_;
std::vector<std::string> Vocabulary::copied_;

// A spoken line is said in its turn with the music lowered, an effect is not: the manifest's
// speech entries are exactly the lines the code holds as spoken.
TEST_F(Vocabulary, TheSpeechOfTheContentIsWhatTheCodeSpeaks) {
    EXPECT_EQ(resolved(spokenLines()), madeSpeech_);
    for (const char* effect : game::sounds::kEverySound)
        EXPECT_FALSE(madeSpeech_.count(resolve(effect))) << effect << " is spoken";
}

TEST_F(Vocabulary, EveryNameTheCodeAsksForIsInTheContent) {
    struct Home {
        const char* kind;
        std::vector<std::string> names;
    };
    const Home homes[] = {
        {"sound", sounds()},
        {"picture", pictures()},
        {"scene file", sceneFiles()},
        {"particle file", particleFiles()},
    };
    for (const Home& home : homes) {
        EXPECT_FALSE(home.names.empty()) << home.kind;
        for (const std::string& name : home.names)
            EXPECT_NE(resolve(name), "")
                << "the " << home.kind << " \"" << name
                << "\" is made by no manifest and is no file of content/root";
    }
    for (const char* dir : game::kContentSearchPaths)
        EXPECT_TRUE(fs::is_directory(fs::path(CONTENT_SOURCE_ROOT) / dir)) << dir;
}

TEST_F(Vocabulary, WhatTheContentHasForTheCodeIsNamed) {
    // The particle files a scene file names itself are its own business.
    std::vector<std::string> namedByScenes;
    for (const std::string& file : copiedEndingIn(".csb")) {
        std::vector<const nlohmann::json*> open;
        const nlohmann::json doc = readJson(fs::path(CONTENT_SOURCE_ROOT) / file);
        if (doc.is_object() && doc.contains("root")) open.push_back(&doc.at("root"));
        while (!open.empty()) {
            const nlohmann::json* node = open.back();
            open.pop_back();
            if (!node->is_object()) continue;
            if (node->contains("file"))
                namedByScenes.push_back(node->at("file").get<std::string>());
            if (node->contains("children"))
                for (const auto& child : node->at("children")) open.push_back(&child);
        }
    }
    std::vector<std::string> particlesNamed = particleFiles();
    particlesNamed.insert(particlesNamed.end(), namedByScenes.begin(), namedByScenes.end());

    std::vector<std::string> soundFiles = madeSounds_;
    for (const std::string& file : copiedEndingIn(".mp3")) soundFiles.push_back(file);
    std::vector<std::string> listedPictures;
    const nlohmann::json pictureManifest = readJson(CONTENT_PICTURE_MANIFEST);
    for (const auto& entry : pictureManifest.at("pictures"))
        listedPictures.push_back(entry.at("name").get<std::string>());

    struct Made {
        const char* what;
        std::vector<std::string> files;
        std::set<std::string> named;
    };
    const Made made[] = {
        // Every sound; none is made for nothing unless sounds::kNotPlayed says so.
        {"the sound", soundFiles, resolved(sounds())},
        // content/pictures.json holds the pictures the code asks for; each scene's manifest,
        // those its scene files name.
        {"content/pictures.json's picture", listedPictures, resolved(pictures())},
        {"the scene file", copiedEndingIn(".csb"), resolved(sceneFiles())},
        {"the particle file", copiedEndingIn(".plist"), resolved(particlesNamed)},
    };
    for (const Made& m : made) {
        EXPECT_FALSE(m.files.empty()) << m.what;
        for (const std::string& file : m.files)
            EXPECT_TRUE(m.named.count(file)) << m.what << " \"" << file << "\" is named nowhere";
    }
}

TEST_F(Vocabulary, EveryNodeNameIsInItsSceneFile) {
    for (const game::nodes::SceneFileNames& scene : game::nodes::kEverySceneFileNames) {
        const std::string file = resolve(scene.file);
        ASSERT_NE(file, "") << scene.file;
        const std::vector<Chain> chains =
            nodeChains(readJson(fs::path(CONTENT_SOURCE_ROOT) / file));
        const std::vector<std::string> names = spelledOut(scene.names, scene.numbered);
        EXPECT_FALSE(names.empty()) << scene.file;
        for (const std::string& name : names)
            EXPECT_TRUE(holds(chains, name)) << scene.file << " has no node \"" << name << "\"";
    }
}

TEST(VocabularyCheck, APathIsFoundOnlyAsTheEngineGoesDownIt) {
    const auto chains = nodeChains(nlohmann::json::parse(R"({"root": {"name": "r", "children": [
        {"name": "a", "children": [{"name": "b"}, {"children": [{"name": "c"}]}]}]}})"));
    struct Case {
        const char* path;
        bool found;
    };
    const Case cases[] = {
        {"b", true},    {"a/b", true},  {"r/a/b", true}, {"c", true},
        {"a/c", false}, {"b/a", false}, {"x", false},    {"a/b/c", false},
    };
    for (const Case& c : cases) EXPECT_EQ(holds(chains, c.path), c.found) << c.path;
}

}  // namespace
