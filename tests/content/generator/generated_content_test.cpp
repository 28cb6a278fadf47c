// The content the build generated: every manifest entry is there, decodes, has the stated size,
// is not blank and differs from every other; and the names the game asks for resolve.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/content_files.hpp"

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

// What the generator wrote into its stamp: "speech: espeak-ng" or "babble", "sounds: mp3" or
// "wav" (the fall-backs when the programs are missing).
std::string stampLine(const fs::path& root, const std::string& key) {
    std::ifstream in(root / ".generated");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
    return {};
}

// The length in bytes of the MPEG audio frame whose 4-byte header starts at `at`, or 0 when
// no layer III frame header is there.
size_t mpegFrameBytes(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    const auto h1 = static_cast<unsigned char>(b[at + 1]),
               h2 = static_cast<unsigned char>(b[at + 2]);
    if (static_cast<unsigned char>(b[at]) != 0xFF || (h1 & 0xE0) != 0xE0) return 0;  // sync
    const int version = (h1 >> 3) & 3, layer = (h1 >> 1) & 3;
    const int bitrateIndex = h2 >> 4, rateIndex = (h2 >> 2) & 3, padding = (h2 >> 1) & 1;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    const bool mpeg1 = version == 3;
    const int mpeg1Rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    const int mpeg2Rates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    const int baseRates[] = {44100, 48000, 32000};
    const int sampleRate = baseRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int kbps = (mpeg1 ? mpeg1Rates : mpeg2Rates)[bitrateIndex];
    return static_cast<size_t>((mpeg1 ? 144 : 72) * kbps * 1000 / sampleRate + padding);
}

TEST(MpegFrames, TheHeaderReaderKnowsAFrameFromOtherData) {
    // MPEG-2 layer III, 64 kbit/s, 22050 Hz, no padding: 72 * 64000 / 22050 = 208 bytes.
    std::string frame = std::string("\xFF\xF3\x80\xC4", 4) + std::string(204, '\0');
    EXPECT_EQ(mpegFrameBytes(frame, 0), 208u);
    EXPECT_EQ(mpegFrameBytes("RIFF\x24\0\0\0WAVEfmt ", 0), 0u);
    EXPECT_EQ(mpegFrameBytes(std::string("\xFF\xF3\xF0\xC4", 4), 0), 0u);  // bad bit rate
    EXPECT_EQ(mpegFrameBytes(std::string("\xFF\xF5\x80\xC4", 4), 0), 0u);  // layer II
}

TEST_F(GeneratedContent, EverySoundIsInTheFormatTheBuildReported) {
    const std::string format = stampLine(root_, "sounds");
    ASSERT_TRUE(format == "mp3" || format == "wav") << "stamp says '" << format << "'";
    for (const auto& e : sounds_) {
        const std::string name = e.at("name");
        SCOPED_TRACE(name);
        std::string b = readBytes(root_ / name);
        if (format == "mp3") {
            // An MPEG audio stream from the first byte: frame after frame, each header where
            // the one before says it ends.
            size_t at = 0;
            int frames = 0;
            for (size_t n; (n = mpegFrameBytes(b, at)) != 0; at += n) ++frames;
            EXPECT_EQ(at, b.size()) << "no MPEG frame at byte " << at;
            EXPECT_GE(frames, 3);
            continue;
        }
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le16(b, 20), 1);  // PCM
        EXPECT_EQ(le16(b, 22), 1);  // mono
        EXPECT_EQ(le32(b, 24), 22050u);
        EXPECT_EQ(le16(b, 34), 16);
        ASSERT_EQ(b.substr(36, 4), "data");
        EXPECT_EQ(le32(b, 40) + 44, b.size());
    }
}

// The mixer opened as the desktop host opens it, for the tests that decode sounds.
class DecodedSounds : public GeneratedContent {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        Mix_Init(MIX_INIT_MP3);
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    static constexpr int kRate = 22050;

    struct Decoded {
        double seconds = 0;
        double rms = 0;  // 0..1 of full scale
        double peak = 0;
    };
    // The sound through the engine's own loader path (a stream, the format read from the data).
    static Decoded decode(const std::string& name) {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile((root_ / name).c_str(), "rb"), 1);
        EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        if (!chunk) return {};
        const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const size_t n = chunk->alen / 2;
        double sum = 0, peak = 0;
        for (size_t i = 0; i < n; ++i) {
            const double v = s[i] / 32768.0;
            sum += v * v;
            peak = std::max(peak, std::abs(v));
        }
        Decoded d{static_cast<double>(n) / 2 / kRate,
                  n ? std::sqrt(sum / static_cast<double>(n)) : 0, peak};
        Mix_FreeChunk(chunk);
        return d;
    }
};

TEST_F(DecodedSounds, TheMixerDecodesEverySoundAndOpensTheMusic) {
    for (const auto& e : sounds_) {
        SCOPED_TRACE(e.at("name").get<std::string>());
        Decoded d = decode(e.at("name"));
        EXPECT_GT(d.seconds, 0.03);
        const std::string kind = e.at("kind");
        EXPECT_LE(d.seconds, kind == "tune" ? 60.2 : kind == "jingle" ? 8.2 : 3.1);
        EXPECT_GT(d.peak, 0.1);
    }
    // Music is opened the way the engine opens it: through the stream loader, which looks at
    // the data. (The loader that takes a file name trusts the ".mp3" and fails on WAV data.)
    SDL_RWops* rw = SDL_RWFromFile((root_ / "sounds/bg.mp3").c_str(), "rb");
    ASSERT_NE(rw, nullptr);
    Mix_Music* music = Mix_LoadMUSType_RW(rw, MUS_NONE, 1);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), stampLine(root_, "sounds") == "mp3" ? MUS_MP3 : MUS_WAV);
    Mix_FreeMusic(music);
}

// The shower and the dryer play while the child works with them, looped: they run steadily,
// with no fade at the loop point. 50 ms windows over the decoded file, and over its end
// running into its start, stay within 3 dB of each other.
TEST_F(DecodedSounds, TheToolLoopsRunSteadilyRoundTheirWrap) {
    for (const char* name : {"sounds/level1/shower.mp3", "sounds/level1/steamer.mp3"}) {
        SCOPED_TRACE(name);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile((root_ / name).c_str(), "rb"), 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const size_t n = chunk->alen / 4, window = kRate / 20;  // frames of two channels
        double quietest = 0, loudest = -200;
        for (size_t at = 0; at < n; at += window / 2) {
            double sum = 0;
            for (size_t i = 0; i < window; ++i) {
                const double v = s[2 * ((at + i) % n)] / 32768.0;
                sum += v * v;
            }
            const double db = 10 * std::log10(sum / static_cast<double>(window) + 1e-12);
            quietest = std::min(quietest, db);
            loudest = std::max(loudest, db);
        }
        Mix_FreeChunk(chunk);
        EXPECT_LT(loudest - quietest, 3.0) << "from " << quietest << " to " << loudest << " dB";
    }
}

// The music leaves room for the voice: on average it is quieter than a spoken line (flite's
// voice, which the game ships, is denser than espeak-ng's or the babble at the same peak, so by
// more), and the music's peak and the loudest line's add up to less than full scale, so a line
// said over the music at full volume does not clip.
TEST_F(DecodedSounds, TheMusicSitsBelowTheVoiceAndBothFitUnderFullScale) {
    const Decoded music = decode("sounds/bg.mp3");
    double lines = 0, loudness = 0, loudestPeak = 0;
    for (const auto& e : sounds_) {
        if (e.at("kind") != "speech") continue;
        const Decoded d = decode(e.at("name"));
        loudness += 20 * std::log10(d.rms);
        loudestPeak = std::max(loudestPeak, d.peak);
        ++lines;
    }
    ASSERT_GT(lines, 0);
    const double below = stampLine(root_, "speech") == "flite" ? 4.0 : 1.0;
    EXPECT_LE(20 * std::log10(music.rms), loudness / lines - below);
    EXPECT_LT(music.peak + loudestPeak, 0.99);
}

// Every spoken line is speech, not silence, and short enough for what follows it.
struct SpokenLine {
    const char* name;
    double longest;  // seconds
};

void PrintTo(const SpokenLine& line, std::ostream* os) {
    *os << line.name;
}

class SpokenLines : public DecodedSounds, public testing::WithParamInterface<SpokenLine> {};

TEST_P(SpokenLines, AreHeardAndFitTheirTime) {
    const Decoded d = decode(GetParam().name);
    EXPECT_GE(d.seconds, 0.3);
    EXPECT_LE(d.seconds, GetParam().longest);
    EXPECT_GT(d.rms, 0.05);  // a voice all through, not a click in silence
    EXPECT_GT(d.peak, 0.5);
}

// The care level's first prompt follows its start line 1.3 s after entry; a cheer after a
// task has 1 s before the next thing happens.
INSTANTIATE_TEST_SUITE_P(Sounds, SpokenLines,
                         testing::Values(SpokenLine{"sounds/welcome.mp3", 2.0},
                                         SpokenLine{"sounds/congratulation.mp3", 2.4},
                                         SpokenLine{"sounds/level1/speaking/start.mp3", 1.35},
                                         SpokenLine{"sounds/level1/speaking/shampoo.mp3", 1.5},
                                         SpokenLine{"sounds/level1/speaking/dustBin.mp3", 1.5},
                                         SpokenLine{"sounds/level2/speaking/start.mp3", 2.0},
                                         SpokenLine{"sounds/level3/speaking/start.mp3", 2.0},
                                         SpokenLine{"sounds/level4/speaking/start.mp3", 2.0},
                                         SpokenLine{"sounds/expressions/0.mp3", 1.1},
                                         SpokenLine{"sounds/expressions/4.mp3", 1.1},
                                         SpokenLine{"sounds/expressions/8.mp3", 1.1},
                                         SpokenLine{"sounds/DressUp/speaking/1.mp3", 1.3},
                                         SpokenLine{"sounds/DressUp/speaking/5.mp3", 1.3}));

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
    if (fs::is_regular_file(root / name)) return name;
    for (const char* dir : game::kContentSearchPaths) {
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

// A sun is a round disc with rays round it: solid all the way round inside, and, a little
// beyond the disc, a dozen rays with sky between them.
class SunPicture : public GeneratedContent, public testing::WithParamInterface<const char*> {};

TEST_P(SunPicture, IsARoundDiscWithRays) {
    SDL_Surface* loaded = IMG_Load((root_ / GetParam()).c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    auto opaque = [s](float radius, int step, int of) {
        const float a = 2 * 3.14159265f * static_cast<float>(step) / static_cast<float>(of);
        const int x = static_cast<int>(std::lround(s->w / 2.0f + radius * std::cos(a)));
        const int y = static_cast<int>(std::lround(s->h / 2.0f + radius * std::sin(a)));
        const auto* px = static_cast<const std::uint8_t*>(s->pixels) +
                         static_cast<ptrdiff_t>(y) * s->pitch + static_cast<ptrdiff_t>(x) * 4;
        return px[3] > 128;
    };
    const float side = static_cast<float>(std::min(s->w, s->h));
    int disc = 0;
    for (int i = 0; i < 36; ++i) disc += opaque(side * 0.28f, i, 36);
    EXPECT_EQ(disc, 36);
    int changes = 0;
    for (int i = 0; i < 72; ++i)
        changes += opaque(side * 0.4f, i, 72) != opaque(side * 0.4f, i + 1, 72);
    EXPECT_EQ(changes, 24);
    SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SunPicture,
                         testing::Values("selection/sun.png", "mainMenu/sun.png"));

// The first and the last row (from the top) in which a generated picture shows anything.
struct OpaqueRows {
    int top = -1, bottom = -1, height = 0;
};
OpaqueRows opaqueRows(const fs::path& file) {
    OpaqueRows rows;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return rows;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return rows;
    rows.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] > 127) {
                if (rows.top < 0) rows.top = y;
                rows.bottom = y;
                break;
            }
    }
    SDL_FreeSurface(s);
    return rows;
}

const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (!node.contains("children")) return nullptr;
    for (const auto& child : node.at("children"))
        if (const nlohmann::json* found = findNode(child, name)) return found;
    return nullptr;
}

// The value of a track's last key: where the timeline leaves the node.
nlohmann::json lastKey(const nlohmann::json& timeline, const std::string& node, const char* prop) {
    for (const auto& track : timeline.at("tracks"))
        if (track.at("node") == node && track.at("property") == prop)
            return track.at("keys").back().at("value");
    return nullptr;
}

// What the cleaning level sorts onto the shelf and onto the chest of drawers comes to rest on
// it: the lowest row it shows sits on the top row of what carries it, within two points.
TEST_F(GeneratedContent, SortedThingsRestOnTheShelfAndTheChest) {
    const nlohmann::json scene = readJson((root_ / "scenes/level2.csb").c_str());
    const nlohmann::json& tree = scene.at("root");
    struct Case {
        const char* item;
        const char* surface;
    };
    const Case cases[] = {{"item1", "shelfBoard"}, {"item2", "shelfBoard"}, {"item3", "shelfBoard"},
                          {"item4", "shelfBoard"}, {"bItme1", "dresser"},   {"bItme2", "dresser"},
                          {"bItme3", "dresser"},   {"bItme4", "dresser"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const nlohmann::json* item = findNode(tree, c.item);
        const nlohmann::json* surface = findNode(tree, c.surface);
        ASSERT_TRUE(item && surface);
        const OpaqueRows under = opaqueRows(root_ / surface->at("file").get<std::string>());
        const OpaqueRows thing = opaqueRows(root_ / item->at("file").get<std::string>());
        ASSERT_GE(under.top, 0);
        ASSERT_GE(thing.bottom, 0);
        const float anchorY =
            surface->contains("anchor") ? surface->at("anchor")[1].get<float>() : 0.5f;
        const float surfaceTop = surface->at("position")[1].get<float>() +
                                 (1 - anchorY) * float(under.height) - float(under.top);
        const nlohmann::json at = lastKey(scene.at("timeline"), c.item, "position");
        const nlohmann::json scale = lastKey(scene.at("timeline"), c.item, "scale");
        ASSERT_TRUE(at.is_array() && scale.is_number());
        const float restingBottom =
            at[1].get<float>() +
            scale.get<float>() * (float(thing.height) / 2 - float(thing.bottom + 1));
        EXPECT_NEAR(restingBottom, surfaceTop, 2.0f);
    }
}

}  // namespace
