#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace budaya::testkit {

// A copy of the game's assets (its scenes and pictures) in `dir`, for a test to change; returns
// its scenes folder.
std::filesystem::path copyGameAssets(const std::filesystem::path& dir);

// Loads `scene` as the only scene of a scenes folder of its own, named `file`, with the game's
// pictures beside it, and returns every message of its faults, a line each (empty when good).
std::string loadingMessages(const std::string& file, const nlohmann::json& scene);

// A change that breaks a game's scene file, and the message it must be refused with ("FILE: "
// comes before it).
struct SceneFault {
  const char* what;
  void (*change)(nlohmann::json& scene);
  const char* message;
};
// Makes each change to the game's own scene file `file` in turn and expects its message.
void expectEachRefused(const std::string& file, std::initializer_list<SceneFault> faults);

// The controller's fields of a scene file, and the node of that name anywhere in its tree.
nlohmann::json& fieldsOf(nlohmann::json& scene);
nlohmann::json& nodeNamed(nlohmann::json& scene, const std::string& name);

}  // namespace budaya::testkit
