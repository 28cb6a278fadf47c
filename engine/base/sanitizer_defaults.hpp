#pragma once

// Included by exactly one file of each program (its main): the sanitizers look these up by name,
// from their own shared runtime, so they stay visible although the build hides everything else.
#define ENG_SANITIZER_HOOK __attribute__((visibility("default")))
extern "C" {
// Leaks inside system libraries that SDL loads (display and sound drivers) are not ours.
ENG_SANITIZER_HOOK const char* __lsan_default_suppressions() {
    return "leak:libdbus\nleak:libX11\nleak:libxcb\nleak:libpulse\nleak:libasound\n"
           "leak:libfontconfig\nleak:libGLX\nleak:libEGL\nleak:libgallium\nleak:dri\n"
           // The JVM of the JNI test keeps its own allocations until the process ends.
           "leak:libjvm\n";
}
// SDL shares one pixel format record between every surface of a layout, counted under its own
// spin lock, which ThreadSanitizer cannot see: decoders on several threads look like a race.
ENG_SANITIZER_HOOK const char* __tsan_default_suppressions() {
    return "race:libSDL2\n";
}
ENG_SANITIZER_HOOK const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
}
