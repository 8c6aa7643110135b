#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace budaya::testkit {

// A copy of the game's assets (its scenes and pictures) in `dir`, for a test to change; returns
// its scenes folder.
std::filesystem::path copyGameAssets(const std::filesystem::path& dir);

// Loads `scene` as the only scene of a scenes folder of its own, named `file`, with the game's
// pictures beside it, and returns every message of its faults, a line each (empty when good).
std::string loadingMessages(const std::string& file, const nlohmann::json& scene);

}  // namespace budaya::testkit
