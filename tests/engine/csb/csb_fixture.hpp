#pragma once

#include <cstdlib>
#include <string>

#include "engine/base/diagnostics.hpp"
#include "engine/csb/scene_reader.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/scene/texture.hpp"
#include "engine/stage_fixture.hpp"

namespace eng::testing {

// The stage, with the test data as the content root and nothing remembered from earlier tests.
class CsbTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        const char* data = std::getenv("GAME_TEST_DATA");
        ASSERT_NE(data, nullptr);
        FileUtils::instance().setContentRoot(data);
        FileUtils::instance().clearSearchPaths();
        SceneReader::purgeCache();
        TextureCache::instance().removeAllTextures();
        Diagnostics::clear();
    }
    void TearDown() override {
        SceneReader::purgeCache();
        TextureCache::instance().removeAllTextures();
        StageTest::TearDown();
    }

    // The tree of the file, on the stage.
    NodePtr stage(const std::string& file) {
        auto root = SceneReader::createNode(file);
        scene->addChild(root);
        return root;
    }

    // Errors recorded so far that mention every one of the words.
    static int errorsMentioning(std::initializer_list<std::string> words) {
        int n = 0;
        for (const auto& e : Diagnostics::errors()) {
            bool all = true;
            for (const auto& w : words) all = all && e.message.find(w) != std::string::npos;
            n += all;
        }
        return n;
    }
};

}  // namespace eng::testing
