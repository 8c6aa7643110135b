#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/game.h"
#include "scene/asset_library.h"
#include "scene/controller_registry.h"
#include "scene/json_binder.h"
#include "scene/scene_error.h"

namespace budaya {

// The scene list of a scenes folder (its scenes.json) and the scene files it names. load() reads
// and checks every scene before the game starts, so that a broken file stops the launch with its
// messages instead of failing in front of a child.
class SceneLibrary final : public SceneSource {
 public:
  // The assets folder is the parent of the scenes folder; `voices` holds generated voice clips
  // and `sounds` the synthesised sounds (without it, no scene may use one).
  SceneLibrary(std::filesystem::path scenesDir, const ControllerRegistry& controllers,
               std::filesystem::path voices, std::filesystem::path sounds = {});

  // Throws SceneError with every fault of every file.
  void load();

  int sceneCount() const override { return static_cast<int>(numbered_.size()); }
  bool hasNumbered(int number) const override;
  bool hasNamed(const std::string& name) const override { return named_.count(name) > 0; }
  std::unique_ptr<Scene> build(int number, Services& services, Stage& stage) override;
  std::unique_ptr<Scene> build(const std::string& name, Services& services, Stage& stage) override;

  AssetLibrary& assets() { return assets_; }

 private:
  struct Entry {
    std::string file;  // empty: a number kept for a scene not built yet
    int number;
    std::string name;
  };
  // A scene file as read once, shared by every entry of the list that names it.
  struct SceneFile {
    nlohmann::json doc;
    std::map<std::string, const SoundClip*> clips;
  };
  // What binding one scene gathers: its faults, the actions its controls may call and the names
  // of its components.
  struct Binding {
    Faults faults;
    std::map<std::string, BoundAction> actions;
    std::set<std::string> owners;
  };
  void readList(Faults& faults);
  void checkOpenings(Faults& faults) const;
  void read(const Entry& entry, std::vector<std::string>& messages);
  // `className` is the class the section names, whether or not it is known.
  std::unique_ptr<Controller> behaviour(const nlohmann::json& section, const std::string& where,
                                        bool component, const SceneFile& file, Scene& scene,
                                        Stage& stage, Binding& binding, std::string& className);
  std::unique_ptr<Scene> instantiate(const Entry& entry, Services& services, Stage& stage);

  std::filesystem::path dir_;
  const ControllerRegistry& controllers_;
  AssetLibrary assets_;
  std::vector<Entry> numbered_;
  std::map<std::string, Entry> named_;
  std::map<std::string, SceneFile> files_;  // by file name
};

}  // namespace budaya
