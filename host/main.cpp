/*
 * Reads the command line and hands over to the headless or the windowed run, whose status becomes
 * the process's own. Bad options print the reason and the usage on standard error and give 2; help
 * prints on standard output and gives 0.
 */
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/base/sanitizer_defaults.hpp"
#include "host/host_options.hpp"
#include "host/host_runs.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const host::ParsedOptions parsed = host::parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "game: " << parsed.error << "\n" << host::usage();
        return 2;
    }
    const host::HostOptions& options = parsed.options;
    if (options.help) {
        std::cout << host::usage();
        return 0;
    }
    eng::Log::setVerbose(options.verbose);
    return options.headless ? host::runHeadless(options) : host::runWindowed(options);
}
