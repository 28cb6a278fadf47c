#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "external_tool.hpp"

namespace gen {

// The samples (mono, kSampleRate) as an MPEG-1/2 layer III file, encoded by LAME's command
// line tool at a variable bit rate good enough for voices and effects. `stem` names the
// scratch files in `scratch`. Throws std::runtime_error when lame fails.
std::string encodeMp3(const ExternalTool& lame, const std::vector<std::int16_t>& samples,
                      const std::filesystem::path& scratch, const std::string& stem);

}  // namespace gen
