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
// No ThreadSanitizer suppressions: SDL's shared pixel format records, which it counts under a
// lock the sanitizer cannot see, are made once by the picture decoders (picture_file.cpp).
ENG_SANITIZER_HOOK const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
}
