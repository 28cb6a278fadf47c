/*
 * Logs each call at Info priority under the host tag and answers at once, with one constant reply
 * for getUniqueID.
 */
#include "host/desktop_host_activity.hpp"

#include "engine/base/log.hpp"

namespace host {

void DesktopHostActivity::callVoid(const std::string& method, int arg) {
    eng::Log::printf(eng::LogPriority::Info, "host", "%s(%d)", method.c_str(), arg);
}

std::string DesktopHostActivity::callString(const std::string& method) {
    eng::Log::printf(eng::LogPriority::Info, "host", "%s()", method.c_str());
    return method == "getUniqueID" ? "desktop-host" : "";
}

}  // namespace host
