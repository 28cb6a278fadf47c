// The content the build generated: every manifest entry is there, decodes, has the stated size,
// is not blank and differs from every other; and the names the game asks for resolve.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

nlohmann::json readJson(const char* path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::uint32_t le32(const std::string& b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

class GeneratedContent : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* dir = std::getenv("GAME_CONTENT_DIR");
        root_ = dir ? dir : "";
        // Every manifest the build used: the base two and each scene's own.
        pictures_ = nlohmann::json::array();
        sounds_ = nlohmann::json::array();
        std::istringstream list(CONTENT_MANIFESTS);
        for (std::string path; std::getline(list, path, '|');) {
            const nlohmann::json doc = readJson(path.c_str());
            for (const char* key : {"pictures", "sounds"}) {
                if (!doc.contains(key)) continue;
                auto& into = std::string(key) == "pictures" ? pictures_ : sounds_;
                for (const auto& e : doc.at(key)) into.push_back(e);
            }
        }
    }

    static fs::path root_;
    static nlohmann::json pictures_;
    static nlohmann::json sounds_;
};

fs::path GeneratedContent::root_;
nlohmann::json GeneratedContent::pictures_;
nlohmann::json GeneratedContent::sounds_;

TEST_F(GeneratedContent, ManifestsAreFilledAndNamesUnique) {
    EXPECT_GT(pictures_.size(), 20u);
    EXPECT_GT(sounds_.size(), 20u);
    std::set<std::string> names;
    for (const auto& e : pictures_) EXPECT_TRUE(names.insert(e.at("name")).second) << e.at("name");
    for (const auto& e : sounds_) EXPECT_TRUE(names.insert(e.at("name")).second) << e.at("name");
}

TEST_F(GeneratedContent, EveryPictureDecodesAtItsSizeAndIsNotBlank) {
    ASSERT_FALSE(root_.empty());
    for (const auto& e : pictures_) {
        const std::string name = e.at("name");
        SCOPED_TRACE(name);
        SDL_Surface* loaded = IMG_Load((root_ / name).c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, e.at("size")[0].get<int>());
        EXPECT_EQ(s->h, e.at("size")[1].get<int>());
        std::set<std::uint32_t> colours;
        for (int y = 0; y < s->h && colours.size() < 2; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
            colours.insert(row, row + s->w);
        }
        // A solid fill is one colour by design; everything else must show a drawing.
        if (e.at("kind") == "solid")
            EXPECT_EQ(colours.size(), 1u);
        else
            EXPECT_GE(colours.size(), 2u);
        SDL_FreeSurface(s);
    }
}

TEST_F(GeneratedContent, EverySoundIsMonoPcmWavOfASaneLength) {
    for (const auto& e : sounds_) {
        const std::string name = e.at("name");
        SCOPED_TRACE(name);
        std::string b = readBytes(root_ / name);
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le16(b, 20), 1);  // PCM
        EXPECT_EQ(le16(b, 22), 1);  // mono
        EXPECT_EQ(le32(b, 24), 22050u);
        EXPECT_EQ(le16(b, 34), 16);
        ASSERT_EQ(b.substr(36, 4), "data");
        double seconds = le32(b, 40) / 2.0 / 22050.0;
        double limit = e.at("kind") == "jingle" ? 8.0 : 1.5;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LE(seconds, limit);
        EXPECT_EQ(le32(b, 40) + 44, b.size());
    }
}

TEST_F(GeneratedContent, TheMixerPlaysTheMp3NamedWavFiles) {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (const auto& e : sounds_) {
        const std::string path = (root_ / e.at("name").get<std::string>()).string();
        SCOPED_TRACE(path);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        EXPECT_NE(chunk, nullptr) << Mix_GetError();
        if (chunk) Mix_FreeChunk(chunk);
    }
    // Music is opened the way the engine opens it: through the stream loader, which looks at
    // the data. (The loader that takes a file name trusts the ".mp3" and fails on WAV data.)
    SDL_RWops* rw = SDL_RWFromFile((root_ / "sounds/bg.mp3").c_str(), "rb");
    ASSERT_NE(rw, nullptr);
    Mix_Music* music = Mix_LoadMUSType_RW(rw, MUS_NONE, 1);
    EXPECT_NE(music, nullptr) << Mix_GetError();
    if (music) {
        EXPECT_EQ(Mix_GetMusicType(music), MUS_WAV);
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

TEST_F(GeneratedContent, NoTwoNamesShareTheSameFile) {
    std::map<std::string, std::string> byContent;
    auto check = [&](const nlohmann::json& list) {
        for (const auto& e : list) {
            const std::string name = e.at("name");
            auto [it, fresh] = byContent.emplace(readBytes(root_ / name), name);
            EXPECT_TRUE(fresh) << name << " is byte for byte " << it->second;
        }
    };
    check(pictures_);
    check(sounds_);
}

// The content root first, then the directories the game appends, in its order.
std::string resolve(const fs::path& root, const std::string& name) {
    for (const char* dir : {"", "Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"}) {
        fs::path p = root / dir / name;
        if (fs::is_regular_file(p)) return p.lexically_relative(root).string();
    }
    return {};
}

class GameNames : public GeneratedContent, public testing::WithParamInterface<const char*> {};

TEST_P(GameNames, ResolveThroughTheSearchPath) {
    EXPECT_FALSE(resolve(root_, GetParam()).empty()) << GetParam() << " is found nowhere";
}

// Names exactly as the game's code asks for them.
INSTANTIATE_TEST_SUITE_P(
    Pictures, GameNames,
    testing::Values("home.png", "soundOn.png", "soundOff.png", "camera.png", "next.png",
                    "moreGames.png", "hand-XS.png", "black.png", "privecypolicy/backPenal.png",
                    "privecypolicy/cookiesBg.png", "privecypolicy/cross.png",
                    "privecypolicy/okbtn.png", "privecypolicy/white.png", "gate/panel.png",
                    "gate/cancel.png", "gate/tap.png", "gate/then.png",
                    "promotion/Adloading/bar.png", "promotion/Adloading/bg.png",
                    "promotion/Adloading/strip.png", "butterfly/1.png", "butterfly/100.png",
                    "level3/item_0/small/1.png", "level3/item_0/leftSleve/12.png",
                    "level3/item_4/shoes2/7.png", "level4/item_0/lowerDress/3.png",
                    "level4/item_3/12.png"));
INSTANTIATE_TEST_SUITE_P(
    Sounds, GameNames,
    testing::Values("bg.mp3", "welcome.mp3", "sounds/welcome.mp3", "sounds/selection.mp3",
                    "sounds/camera.mp3", "sounds/completion.mp3", "sounds/congratulation.mp3",
                    "sounds/start.mp3", "sounds/star-particles-2.mp3",
                    "sounds/when-sparkles-drop.mp3", "sounds/expressions/0.mp3",
                    "sounds/expressions/8.mp3", "sounds/level1/speaking/dustBin.mp3",
                    "sounds/level1/colour-rubing.mp3", "sounds/level4/speaking/start.mp3",
                    "sounds/DressUp/speaking/1.mp3", "sounds/DressUp/speaking/5.mp3"));

// The parental gate writes any two of the digits 1 to 9 in words and shows any three on buttons.
TEST_F(GeneratedContent, TheGateHasAWordAndAButtonForEveryDigit) {
    const char* words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    for (int d = 1; d <= 9; ++d) {
        EXPECT_FALSE(resolve(root_, "gate/" + std::string(words[d - 1]) + ".png").empty()) << d;
        EXPECT_FALSE(resolve(root_, "gate/digit" + std::to_string(d) + ".png").empty()) << d;
    }
}

TEST_F(GeneratedContent, TheButterflyHasAHundredFramesAndEachDressUpItemItsPictures) {
    for (int n = 1; n <= 100; ++n)
        EXPECT_FALSE(resolve(root_, "butterfly/" + std::to_string(n) + ".png").empty()) << n;
    for (int level : {3, 4})
        for (int k = 0; k < 5; ++k)
            for (int n = 1; n <= 12; ++n) {
                std::string base =
                    "level" + std::to_string(level) + "/item_" + std::to_string(k) + "/";
                std::string file = std::to_string(n) + ".png";
                EXPECT_FALSE(resolve(root_, base + "small/" + file).empty()) << base << n;
                EXPECT_FALSE(resolve(root_, base + file).empty()) << base << n;
            }
}

}  // namespace
