#include "engine/services/services.hpp"

#include "engine/audio/audio_engine.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/csb/scene_reader.hpp"
#include "engine/director/director.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/net_service.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/scene/texture.hpp"
#include "engine/store/user_default.hpp"

namespace eng {

void resetServices() {
    // The transfer thread stops first, so no result of an old transfer reaches the queue after
    // the director has emptied it, nor a handler whose owner is about to go.
    net::shutdown();
    net::HttpClient::instance().setLimits(net::HttpClient::defaultLimits());
    // Scenes may still write the store or call the platform as they leave the stage.
    Director::instance().reset();
    TextureCache::instance().removeAllTextures();
    SceneReader::purgeCache();
    UserDefault::instance().close();
    AudioEngine::instance().setBackend(nullptr);
    AudioEngine::instance().reset();
    ScreenCapture::reset();
    Platform::instance().reset();
    FileUtils::instance().reset();
    Diagnostics::clear();
}

}  // namespace eng
