#pragma once

#include <string>

#include "engine/platform/platform.hpp"

namespace host {

// The phone's activity answers ad requests and gives a device id; on the desktop there are no
// ads, so the calls are only recorded (the platform keeps the record) and the id is fixed.
class DesktopHostActivity : public eng::HostActivity {
public:
    void callVoid(const std::string& method, int arg) override;
    std::string callString(const std::string& method) override;
};

}  // namespace host
