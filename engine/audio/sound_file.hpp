#pragma once

#include <string>

namespace eng {

// What makes a sound file unplayable, or "" when it is a sound the game plays: PCM WAV whose
// header the mixer takes at a recording's sample rate (8 to 96 kHz) and whose data is all
// there, or MP3 whose frames are whole; any other kind (Ogg, FLAC, AIFF, compressed WAV) is
// refused by name. Read from the file's bytes, never its name: a studio's recording may be of
// another kind than its name says. The music decoder divides by what WAV headers say without
// checking it, and the effect loader resamples to the device's rate whatever rate they give, so
// no such file may reach the mixer unchecked; and a file that is only damaged, not missing, is
// found here even where nothing decodes sound (the headless host).
std::string soundFileProblem(const std::string& path);

// How long the sound plays, in seconds, read from the same bytes: WAV from its header, MP3 from
// its frames (the silent frame an encoder puts first to describe the rest not counted). 0 when
// the file is unplayable: the game times what follows a sound by this, and a sound it cannot
// time must not hold anything up.
double soundFileSeconds(const std::string& path);

}  // namespace eng
