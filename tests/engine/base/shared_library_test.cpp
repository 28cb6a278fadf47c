/*
 * Checks how a shared library is opened from a list of candidate names and how functions are
 * looked up in it, using the C maths library as the one that loads. Failure is read from the
 * returned object's state and error text.
 */
#include "engine/base/shared_library.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndSaysWhyNoneDid) {
    const struct {
        std::vector<std::string> names;
        const char* opened;  // nullptr: none
        std::vector<const char*> said;
    } cases[] = {
        {{"libno-such-library.so.1", "libm.so.6"}, "libm.so.6", {}},
        {{"libno-such-library.so.1", "libno-such-library.so.2"},
         nullptr,
         {"libno-such-library.so.1", "libno-such-library.so.2"}},
        {{}, nullptr, {"no library named"}},
    };
    for (const auto& c : cases) {
        // back() on an empty vector is undefined, so the case without names gets a label of its
        // own.
        SCOPED_TRACE(c.names.empty() ? "no names" : c.names.back());
        const eng::SharedLibrary library = eng::SharedLibrary::open(c.names);
        EXPECT_EQ(library.loaded(), c.opened != nullptr);
        EXPECT_EQ(library.name(), c.opened ? c.opened : "");
        for (const char* said : c.said)
            EXPECT_NE(library.error().find(said), std::string::npos) << library.error();
        if (c.opened) {
            // The failed first name leaves no trace in the error once a later one has loaded.
            EXPECT_EQ(library.error(), "");
        }
    }
}

TEST(SharedLibrary, FindsFunctionsByNameAndNamesTheOneItLacks) {
    eng::SharedLibrary library = eng::SharedLibrary::open({"libm.so.6"});
    ASSERT_TRUE(library.loaded()) << library.error();
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(library.find(cosine, "cos"));
    EXPECT_EQ(cosine(0.0), 1.0);
    // Starts out non-null, so the check below proves that a failed find clears the pointer.
    double (*missing)(double) = cosine;
    EXPECT_FALSE(library.find(missing, "no_such_function"));
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(library.error(), "libm.so.6 has no no_such_function");

    eng::SharedLibrary none = eng::SharedLibrary::open({"libno-such-library.so.1"});
    // cosine still holds the address found above; a library that never loaded must clear it too.
    EXPECT_FALSE(none.find(cosine, "cos"));
    EXPECT_EQ(cosine, nullptr);
}

}  // namespace
