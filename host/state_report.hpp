#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace host {

class HostSession;

// The state report: what the game shows, stores, plays and asked the platform for, as one JSON
// object. Outside tools read it; fields are only ever added.
nlohmann::json buildStateReport(const HostSession& session, const std::string& scriptError = "");
// Written to a temporary name and renamed, so a reader never sees half a report.
bool writeStateReport(const nlohmann::json& report, const std::string& file);

}  // namespace host
