// libFuzzer target for opening the store: its file outlives crashes, full disks and whatever else
// happens to a phone, so any bytes in it must give a working store (the file read, or moved aside
// and started afresh), never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/diagnostics.hpp"
#include "engine/base/log.hpp"
#include "engine/store/user_default.hpp"

namespace {

const std::filesystem::path& storeDir() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("store_file_fuzz." + std::to_string(getpid()));
    return dir;
}

}  // namespace

// Every damaged file is logged as it is moved aside, and printing each would be most of the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::setSink([](eng::LogPriority, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::remove_all(storeDir());
    std::filesystem::create_directories(storeDir());
    {
        std::ofstream out(storeDir() / "userdefault.sqlite", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) std::abort();
    }
    auto& store = eng::UserDefault::instance();
    if (!store.open(storeDir().string())) std::abort();
    (void)store.entries();
    // Whatever was there, the store now takes a write and reads it back.
    store.setString("fuzz", "written");
    if (store.getString("fuzz") != "written") std::abort();
    store.close();
    // Every damaged file adds an engine error. Kept, the list would grow with each input, and
    // libFuzzer runs a full leak check after any input that allocates more than it frees: most
    // of the run's time, spent on the list instead of on new inputs.
    eng::Diagnostics::clear();
    // Removed after each input: libFuzzer ends a run without running exit handlers.
    std::filesystem::remove_all(storeDir());
    return 0;
}
