// Whether the spoken lines the game ships can be told apart: a listening machine (Debian's
// pocketsphinx, US English) hears each line's file and picks, out of every line's words, the
// words it heard. A child who cannot make out a prompt cannot follow it.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "external_tool.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const fs::path kModel = "/usr/share/pocketsphinx/model/en-us";

// "Hello! Let's play!" as the recogniser spells it: "hello let's play".
std::string spoken(const std::string& words) {
    std::string out;
    for (char ch : words) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = std::isalpha(c) || c == '\'';
        if (keep) out.push_back(static_cast<char>(std::tolower(c)));
        if (!keep && !out.empty() && out.back() != ' ') out.push_back(' ');
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

TEST(SpokenWords, AreSpeltAsTheRecogniserSpellsThem) {
    EXPECT_EQ(spoken("Hello! Let's play!"), "hello let's play");
    EXPECT_EQ(spoken("Well done!  You did it!"), "well done you did it");
    EXPECT_EQ(spoken("Wow!"), "wow");
}

// The program run with its output into `out`, its errors dropped; true when it exited with 0.
bool runInto(const std::string& program, std::vector<std::string> args, const std::string& out) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// 16-bit mono WAVE at 16 kHz, the rate the recogniser's model was trained at.
void writeWav16k(const std::string& path, const std::int16_t* s, size_t n) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        f.put(static_cast<char>(v & 0xff));
        f.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(n * 2);
    f << "RIFF";
    u32(36 + bytes);
    f << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(16000);
    u32(32000);
    u16(2);
    u16(16);
    f << "data";
    u32(bytes);
    f.write(reinterpret_cast<const char*>(s), static_cast<std::streamsize>(bytes));
}

struct Line {
    std::string name, words, heard;
};

// Every spoken line of every manifest the build used, as it stands when the test runs.
std::vector<Line> spokenLines() {
    std::vector<Line> lines;
    std::istringstream list(CONTENT_MANIFESTS);
    for (std::string path; std::getline(list, path, '|');) {
        std::ifstream in(path);
        const nlohmann::json doc = nlohmann::json::parse(in);
        if (!doc.contains("sounds")) continue;
        for (const auto& e : doc.at("sounds"))
            if (e.value("kind", "") == "speech" && e.contains("words"))
                lines.push_back({e.at("name"), spoken(e.at("words")), {}});
    }
    return lines;
}

std::string stampLine(const fs::path& root, const std::string& key) {
    std::ifstream in(root / ".generated");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
    return {};
}

TEST(SpeechRecognition, PicksNineInTenOfTheGamesSpokenLinesOutOfAllOfThem) {
    const gen::ExternalTool recogniser = gen::findOnPath("pocketsphinx_continuous");
    if (!recogniser || !fs::exists(kModel / "en-us"))
        GTEST_SKIP() << "pocketsphinx and pocketsphinx-en-us are not installed (tools/setup.sh "
                        "installs them)";
    const fs::path root = std::getenv("GAME_CONTENT_DIR");
    if (stampLine(root, "speech") == "babble")
        GTEST_SKIP() << "the build had no speech synthesizer: the lines are babble";

    // Lines whose words the recogniser's dictionary lacks cannot be told apart by it; say which.
    std::set<std::string> known;
    {
        std::ifstream dict(kModel / "cmudict-en-us.dict");
        for (std::string entry; std::getline(dict, entry);)
            known.insert(entry.substr(0, entry.find(' ')));
    }
    std::vector<Line> lines;
    for (Line& line : spokenLines()) {
        std::istringstream words(line.words);
        bool all = true;
        for (std::string w; words >> w;) all = all && known.count(w);
        if (all)
            lines.push_back(line);
        else
            std::printf("not checked (a word the recogniser does not know): %s \"%s\"\n",
                        line.name.c_str(), line.words.c_str());
    }
    ASSERT_GE(lines.size(), 20u);

    testing_support::TempDir dir;
    std::set<std::string> choices;
    for (const Line& line : lines) choices.insert(line.words);
    {
        std::ofstream grammar(dir.file("lines.gram"));
        grammar << "#JSGF V1.0;\ngrammar lines;\npublic <line> = ";
        for (auto it = choices.begin(); it != choices.end(); ++it)
            grammar << (it == choices.begin() ? "" : " | ") << *it;
        grammar << ";\n";
    }

    // The shipped files, decoded by the mixer as the game decodes them, at the model's rate.
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(16000, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    for (size_t i = 0; i < lines.size(); ++i) {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile((root / lines[i].name).c_str(), "rb"), 1);
        ASSERT_NE(chunk, nullptr) << lines[i].name << ": " << Mix_GetError();
        writeWav16k(dir.file(std::to_string(i) + ".wav"),
                    reinterpret_cast<const std::int16_t*>(chunk->abuf), chunk->alen / 2);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_Quit();

    // One recogniser a line, a few at a time.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < lines.size(); i = next++) {
            const std::string out = dir.file(std::to_string(i) + ".txt");
            if (!runInto(recogniser.path,
                         {"-infile", dir.file(std::to_string(i) + ".wav"), "-jsgf",
                          dir.file("lines.gram"), "-hmm", (kModel / "en-us").string(), "-dict",
                          (kModel / "cmudict-en-us.dict").string(), "-logfn", "/dev/null"},
                         out))
                continue;
            // It prints what it heard, an utterance a line: the words of all of them.
            std::ifstream in(out);
            std::string heard;
            for (std::string w; in >> w;) heard += (heard.empty() ? "" : " ") + w;
            lines[i].heard = heard;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();

    size_t right = 0;
    for (const Line& line : lines) {
        if (line.heard == line.words)
            ++right;
        else
            std::printf("misheard %s: \"%s\" as \"%s\"\n", line.name.c_str(), line.words.c_str(),
                        line.heard.c_str());
    }
    std::printf("the recogniser picked %zu of %zu spoken lines\n", right, lines.size());
    EXPECT_GE(right * 10, lines.size() * 9) << right << " of " << lines.size();
}

}  // namespace
