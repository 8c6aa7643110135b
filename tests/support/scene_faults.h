#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace budaya::testkit {

// Loads `scene` as the only scene of a scenes folder of its own, named `file`, with the game's
// pictures beside it, and returns every message of its faults, a line each (empty when good).
std::string loadingMessages(const std::string& file, const nlohmann::json& scene);

}  // namespace budaya::testkit
