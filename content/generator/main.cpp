// Builds the game's placeholder pictures and sounds from the manifests, so that no binary asset
// is ever committed or downloaded. Run by the build; see content/README.md.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "external_tool.hpp"
#include "manifest.hpp"
#include "mp3_encoder.hpp"
#include "voice.hpp"

namespace fs = std::filesystem;

namespace {

// An empty stamp or sheet means that file is not written. voices and mp3 only permit the outside
// programs; whether they are used also depends on finding them.
struct Options {
    std::vector<std::string> manifests;
    std::string out, stamp, sheet;
    bool voices = true, mp3 = true;
};

void usage() {
    std::fprintf(
        stderr,
        "usage: content_generator --manifest FILE [--manifest FILE...] --out DIR [--stamp FILE]\n"
        "       (--pictures FILE and --sounds FILE are the same as --manifest FILE)\n"
        "                         [--sheet FILE]   also write every picture, shrunk, on one\n"
        "                                          contact sheet for a quick look\n"
        "                         [--voices off]   babble for the spoken lines, even with flite "
        "or espeak-ng\n"
        "                         [--mp3 off]      WAV data in the .mp3 names, even with lame\n");
}

// Reads the arguments as key and value pairs. Repeated manifests add up in order, while for other
// options the last value wins. For --voices and --mp3 only the exact word "off" switches off;
// another value leaves them on.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--manifest" || key == "--pictures" || key == "--sounds")
            o.manifests.push_back(argv[i + 1]);
        else if (key == "--out")
            o.out = argv[i + 1];
        else if (key == "--stamp")
            o.stamp = argv[i + 1];
        else if (key == "--sheet")
            o.sheet = argv[i + 1];
        else if (key == "--voices" || key == "--mp3")
            (key == "--voices" ? o.voices : o.mp3) = std::string(argv[i + 1]) != "off";
        else
            return false;
    }
    // argc counts the program name, so complete pairs make it odd. An option without its value, as
    // in "--out" alone (argc 2), is skipped by the loop and rejected here.
    return argc % 2 == 1 && !o.manifests.empty() && !o.out.empty();
}

// The length test must come first: with a tail longer than s the unsigned subtraction would wrap
// round and compare would throw. Case matters, so a name in ".JPG" is saved as PNG.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void savePicture(const gen::PictureEntry& entry, const fs::path& file) {
    gen::Canvas canvas = gen::paintPicture(entry);
    // SDL builds the surface on this buffer without copying it, so the vector has to stay alive
    // and unchanged until the surface is freed. The pitch is four bytes per pixel.
    std::vector<std::uint8_t> pixels = canvas.rgba();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), canvas.width(), canvas.height(), 32,
                                           canvas.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(entry.name + ": " + SDL_GetError());
    int rc = endsWith(entry.name, ".jpg") ? IMG_SaveJPG(surface, file.c_str(), 90)
                                          : IMG_SavePNG(surface, file.c_str());
    // Freed before the result is checked, so a failed save does not leak the surface.
    SDL_FreeSurface(surface);
    if (rc != 0) throw std::runtime_error(entry.name + ": cannot save: " + IMG_GetError());
}

// Every picture shrunk into a cell of a grid over a checkerboard, so transparency shows.
void saveSheet(const std::vector<gen::PictureEntry>& pictures, const std::string& file) {
    const int cell = 96, columns = 16;
    // Division rounded up: 17 pictures give (17 + 15) / 16 = 2 rows. No pictures give 0, which the
    // canvas height below raises to 1.
    const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
    gen::Canvas sheet(cell * columns, cell * std::max(rows, 1));
    for (int y = 0; y < sheet.height(); y += 8)
        for (int x = 0; x < sheet.width(); x += 8)
            sheet.fill(gen::roundedRect(static_cast<float>(x), static_cast<float>(y),
                                        static_cast<float>(x + 8), static_cast<float>(y + 8), 0),
                       ((x + y) / 8) % 2 ? gen::Colour{0.75f, 0.75f, 0.75f, 1}
                                         : gen::Colour{0.55f, 0.55f, 0.55f, 1});
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Painted again from the manifest entry instead of being read back from disk, so JPEG
        // compression does not affect the sheet.
        gen::Canvas c = gen::paintPicture(pictures[i]);
        // Fits the longer side into 92 pixels, leaving a margin of 2 on each side, and never
        // enlarges. A 184 by 92 picture gets scale 0.5 and becomes 92 by 46.
        float scale = std::min(1.0f, static_cast<float>(cell - 4) /
                                         static_cast<float>(std::max(c.width(), c.height())));
        int ox = static_cast<int>(i % columns) * cell + 2,
            oy = static_cast<int>(i / columns) * cell + 2;
        // At least one pixel each way, or a very thin picture would vanish: 1000 by 5 scales to a
        // height of 0.46, which truncates to 0.
        int w = std::max(1, static_cast<int>(static_cast<float>(c.width()) * scale));
        int h = std::max(1, static_cast<int>(static_cast<float>(c.height()) * scale));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Takes the nearest source pixel up and left; the limits keep rounding in the
                // division from stepping past the last column or row.
                gen::Colour px =
                    c.at(std::min(c.width() - 1, static_cast<int>(static_cast<float>(x) / scale)),
                         std::min(c.height() - 1, static_cast<int>(static_cast<float>(y) / scale)));
                float fx = static_cast<float>(ox + x), fy = static_cast<float>(oy + y);
                // Goes through fill, one pixel square at a time, so that a see-through pixel lets
                // the checkerboard show.
                sheet.fill(gen::roundedRect(fx, fy, fx + 1, fy + 1, 0), px);
            }
    }
    std::vector<std::uint8_t> pixels = sheet.rgba();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), sheet.width(), sheet.height(), 32,
                                           sheet.width() * 4, SDL_PIXELFORMAT_RGBA32);
    // One branch serves both failures, because SDL_FreeSurface does nothing when given null.
    if (!surface || IMG_SavePNG(surface, file.c_str()) != 0) {
        SDL_FreeSurface(surface);
        throw std::runtime_error("cannot write the sheet " + file);
    }
    SDL_FreeSurface(surface);
}

// The programs the sounds are made with; either may be missing, and the content is still made.
struct SoundTools {
    gen::Speaker speaker;
    gen::ExternalTool lame;
    fs::path scratch;
};

// Speaks the entry only if a speaker was found and the entry has words; otherwise the samples are
// synthesized. Several threads call this with the same tools, which is why they are passed as
// const.
void saveSound(const gen::SoundEntry& entry, const fs::path& file, const SoundTools& tools) {
    std::vector<std::int16_t> samples = tools.speaker && gen::hasWords(entry)
                                            ? gen::speakWords(tools.speaker, entry, tools.scratch)
                                            : gen::synthesize(entry);
    // Slashes become underscores so that the scratch name is a single file name without folders:
    // "a/b.mp3" turns into "a_b.mp3".
    std::string stem = entry.name;
    std::replace(stem.begin(), stem.end(), '/', '_');
    // Without lame the bytes are WAV data, but the file keeps the name from the manifest.
    std::string bytes = tools.lame ? gen::encodeMp3(tools.lame, samples, tools.scratch, stem)
                                   : gen::wavFile(samples);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, since writing to a failed stream leaves it
    // failed.
    if (!out) throw std::runtime_error(entry.name + ": cannot write " + file.string());
}

}  // namespace

// Exit status 2 means bad arguments, 1 a failure while generating, 0 success.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    try {
        gen::Manifest manifest = gen::readManifests(o.manifests);
        std::vector<gen::PictureEntry>& pictures = manifest.pictures;
        std::vector<gen::SoundEntry>& sounds = manifest.sounds;
        fs::path root(o.out);
        SoundTools tools;
        // A tool that is switched off keeps its default value, so the code further on treats it
        // like one that was not found.
        if (o.voices) tools.speaker = gen::findSpeaker();
        if (o.mp3) tools.lame = gen::findOnPath("lame");
        // Inside the output folder; creating it also creates the output folder itself.
        tools.scratch = root / ".scratch";
        fs::create_directories(tools.scratch);
        // The later cases consult the option to tell "not found" from "switched off", which the
        // empty tool alone cannot show.
        const std::string voices =
            tools.speaker.engine == gen::Speaker::Engine::Flite && tools.speaker
                ? "spoken lines voiced by flite"
            : tools.speaker ? "flite not found: spoken lines voiced by espeak-ng, less clearly"
            : o.voices      ? "flite and espeak-ng not found: spoken lines are babble"
                            : "spoken lines are babble (--voices off)";
        const std::string format = tools.lame ? "sounds encoded as MP3 by lame"
                                   : o.mp3    ? "lame not found: sounds are WAV data"
                                              : "sounds are WAV data (--mp3 off)";
        // Directories first, on one thread, so the workers below only write files.
        for (const auto& p : pictures) fs::create_directories((root / p.name).parent_path());
        for (const auto& s : sounds) fs::create_directories((root / s.name).parent_path());

        // Pictures and sounds are independent: share them out over a few threads.
        const size_t total = pictures.size() + sounds.size();
        // One counter covers both lists, pictures first: with 10 pictures, index 12 is sounds[2].
        // The atomic increment hands each index to a single thread.
        std::atomic<size_t> next{0};
        std::atomic<bool> failed{false};
        std::string firstError;
        std::atomic_flag errorTaken = ATOMIC_FLAG_INIT;
        // Exceptions are caught inside the loop because one that left a thread's function would
        // end the program. After a failure the threads finish the job in hand and take no new one.
        auto work = [&] {
            for (size_t i = next++; i < total && !failed; i = next++) {
                try {
                    if (i < pictures.size())
                        savePicture(pictures[i], root / pictures[i].name);
                    else
                        saveSound(sounds[i - pictures.size()],
                                  root / sounds[i - pictures.size()].name, tools);
                } catch (const std::exception& e) {
                    // test_and_set returns false only to the first caller, so a single thread
                    // writes the message. It is read after the joins and needs no lock.
                    if (!errorTaken.test_and_set()) firstError = e.what();
                    failed = true;
                }
            }
        };
        // hardware_concurrency may return 0 when the count is unknown; the outer max then still
        // gives one thread.
        unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < n; ++t) threads.emplace_back(work);
        for (auto& t : threads) t.join();
        // Only after the joins, as the workers use this folder, and before the error is raised, so
        // that a failed run removes it too.
        fs::remove_all(tools.scratch);
        if (failed) throw std::runtime_error(firstError);

        if (!o.sheet.empty()) saveSheet(pictures, o.sheet);
        // Written last, so a run that failed earlier leaves no new stamp behind.
        if (!o.stamp.empty()) {
            std::ofstream stamp(o.stamp);
            // The tests read the last two lines to know what to expect of the sound files.
            stamp << pictures.size() << " pictures, " << sounds.size() << " sounds\n"
                  << "speech: " << (tools.speaker ? tools.speaker.name() : "babble") << "\n"
                  << "sounds: " << (tools.lame ? "mp3" : "wav") << "\n";
        }
        std::printf("content_generator: %zu pictures, %zu sounds in %s (%s; %s)\n", pictures.size(),
                    sounds.size(), o.out.c_str(), voices.c_str(), format.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content_generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
