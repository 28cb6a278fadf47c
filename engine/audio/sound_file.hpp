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

// How long the sound plays, in seconds, read from the same bytes: WAV and AIFF from their
// headers, FLAC from its stream information, MP3 from its frames (the silent frame an encoder
// puts first to describe the rest not counted). 0 when the file is unplayable or of a kind whose
// length only the decoder knows (Ogg): the game times what follows a sound by this, and a sound
// it cannot time must not hold anything up.
double soundFileSeconds(const std::string& path);

}  // namespace eng
