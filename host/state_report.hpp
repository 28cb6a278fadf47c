#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace host {

class HostSession;

// The state report: what the game shows, stores, plays and asked the platform for, as one JSON
// object. Outside tools read it; fields are only ever added.
//
// Written to a temporary name and renamed, so a reader never sees half a report. False when it
// cannot be written.
bool writeStateReport(const HostSession& session, const std::string& file,
                      const std::string& scriptError = "");
// The same report as a value, for callers that read its fields (they include
// <nlohmann/json.hpp> themselves; this header only names the type).
nlohmann::json buildStateReport(const HostSession& session, const std::string& scriptError = "");

}  // namespace host
