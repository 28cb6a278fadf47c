#pragma once

#include <string>

namespace eng {

// What makes a sound file unplayable, or "" when it looks like a sound the mixer plays: WAV or
// AIFF whose format is one the mixer takes and whose data is all there, MP3 whose frames are
// whole, or Ogg or FLAC by their signature. Read from the file's bytes, never its name: a
// studio's recording may be of another kind than its name says. The music decoder divides by
// what WAV and AIFF headers say without checking it, so no such file may reach the mixer
// unchecked; and a file that is only damaged, not missing, is found here even where nothing
// decodes sound (the headless host).
std::string soundFileProblem(const std::string& path);

}  // namespace eng
