#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The leak checker reads the program's suppressions through the dynamic symbol table: a hook
// hidden with the rest of the build's symbols would leave the JVM's and SDL's drivers' leaks
// reported as ours.
TEST(SanitizerHooks, TheRuntimeSeesTheProgramsSuppressions) {
    void* hook = dlsym(RTLD_DEFAULT, "__lsan_default_suppressions");
    ASSERT_NE(hook, nullptr);
    const std::string suppressions = reinterpret_cast<const char* (*)()>(hook)();
    EXPECT_NE(suppressions.find("leak:libjvm"), std::string::npos) << suppressions;
}
#endif

}  // namespace
