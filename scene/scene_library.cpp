#include "scene/scene_library.h"

#include <fstream>
#include <set>
#include <sstream>

#include "scene/json_binder.h"
#include "scene/json_reader.h"
#include "scene/node_builder.h"
#include "scene/scene_error.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace budaya {

namespace {

constexpr const char* kListFile = "scenes.json";

std::optional<json> parse(const fs::path& file, Faults& faults) {
  std::ifstream in(file);
  if (!in) {
    faults.add("", "cannot be read (" + file.string() + ")");
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return json::parse(ss.str());
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    faults.add("", "malformed JSON: " + what);
  }
  return std::nullopt;
}

// "assets/scenes/", "assets/scenes" and "." name a folder the same way; the assets folder is the
// parent of the last one.
fs::path folder(const fs::path& p) {
  fs::path f = fs::absolute(p).lexically_normal();
  return f.has_filename() ? f : f.parent_path();
}

}  // namespace

SceneLibrary::SceneLibrary(fs::path scenesDir, const ControllerRegistry& controllers,
                           fs::path voices)
    : dir_(folder(scenesDir)),
      controllers_(controllers),
      assets_(dir_.parent_path(), std::move(voices)) {}

void SceneLibrary::load() {
  std::vector<std::string> messages;
  Faults faults(kListFile);
  auto list = parse(dir_ / kListFile, faults);
  // A file of the scenes folder itself, and no link out of the assets folder.
  auto inScenesFolder = [&](const json& f) {
    return f.is_string() && f.get<std::string>().find('/') == std::string::npos &&
           !assets_.checkPath((dir_.filename() / f.get<std::string>()).string());
  };
  if (list) {
    JsonReader r(*list, "", faults);
    const json* scenes = r.get("scenes");
    if (!scenes || !scenes->is_array() || scenes->empty()) {
      r.fault("scenes",
              "expected a list of at least one scene file (scene 0 opens the game), "
              "found " +
                  (scenes ? describe(*scenes) : std::string("nothing")));
    } else {
      for (std::size_t i = 0; i < scenes->size(); ++i) {
        const json& f = (*scenes)[i];
        if (!inScenesFolder(f))
          r.fault("scenes[" + std::to_string(i) + "]",
                  "expected the name of a file in the scenes folder, found " + describe(f));
        else
          numbered_.push_back({f.get<std::string>(), static_cast<int>(i), {}, {}, {}});
      }
    }
    if (const json* named = r.get("named")) {
      if (!named->is_object()) r.fault("named", "expected an object of name -> scene file");
      for (auto it = named->begin(); named->is_object() && it != named->end(); ++it) {
        const json& f = it.value();
        if (!inScenesFolder(f))
          r.fault("named." + it.key(),
                  "expected the name of a file in the scenes folder, found " + describe(f));
        else
          named_[it.key()] = {f.get<std::string>(), -1, it.key(), {}, {}};
      }
    }
    r.finish();
  }
  for (auto& m : faults.take()) messages.push_back(m);
  for (auto& e : numbered_) read(e, messages);
  for (auto& [name, e] : named_) read(e, messages);
  if (!messages.empty()) throw SceneError(std::move(messages));
}

// Parses a scene file, defines its clips and builds it once to check every node and field.
void SceneLibrary::read(Entry& e, std::vector<std::string>& messages) {
  Faults faults(e.file);
  auto doc = parse(dir_ / e.file, faults);
  if (doc) {
    e.doc = std::move(*doc);
    JsonReader r(e.doc, "", faults);
    if (const json* clips = r.get("clips")) {
      if (!clips->is_object()) r.fault("clips", "expected an object of named clips");
      for (auto it = clips->begin(); clips->is_object() && it != clips->end(); ++it) {
        JsonReader c(it.value(), "clips." + it.key(), faults);
        std::string error;
        const SoundClip* clip = nullptr;
        if (auto say = c.text("say"))
          clip = assets_.voice(it.key(), *say, error);
        else if (auto file = c.text("file"))
          clip = assets_.file(it.key(), *file, error);
        else if (auto silence = c.number("silence"))
          clip = assets_.silence(it.key(), *silence, error);
        else if (it.value().is_object() && !c.has("say") && !c.has("file") && !c.has("silence"))
          error =
              "expected one of \"say\" (a text to speak), \"file\" (a WAV file) or "
              "\"silence\" (seconds)";
        if (!error.empty()) faults.add("clips." + it.key(), error);
        // A clip that has its message stays known, so that its players do not add another.
        e.clips[it.key()] = clip;
        c.finish();
      }
    }
    r.get("nodes");
    r.get("controller");
    r.get("components");
    r.finish();
  }
  for (auto& m : faults.take()) messages.push_back(m);
  // The nodes and fields are checked even when the file has other faults: every one is reported.
  if (e.doc.is_object()) {
    try {
      Services services;
      SilentAudio silent;
      services.audio = &silent;
      IdleStage stage;
      instantiate(e, services, stage);
    } catch (const SceneError& err) {
      for (const auto& m : err.messages()) messages.push_back(m);
    }
  }
}

// Makes and binds the controller (`component` false) or one component described by `section`.
std::unique_ptr<Controller> SceneLibrary::behaviour(const json& section, const std::string& where,
                                                    bool component, const Entry& e, Scene& scene,
                                                    Stage& stage, Binding& binding) {
  JsonReader r(section, where, binding.faults);
  auto cls = r.text("class", true);
  auto name = component ? r.text("name") : std::nullopt;
  const json* fields = r.get("fields");
  static const json empty = json::object();
  if (fields && !fields->is_object()) {
    r.fault("fields", "expected an object of fields, found " + describe(*fields));
    fields = nullptr;
  }
  r.finish();
  if (!cls) return nullptr;
  auto made = controllers_.make(*cls);
  if (!made) {
    std::string known;
    for (const auto& n : controllers_.names()) known += (known.empty() ? "" : ", ") + n;
    r.fault("class", std::string(component ? "no component" : "no controller") + " class \"" +
                         *cls + "\" (known: " + known + ")");
    return nullptr;
  }
  const std::string owner = name.value_or(*cls);
  if (component && !binding.owners.insert(owner).second) {
    r.fault("name", "another component of this scene is called \"" + owner +
                        "\"; give each its own \"name\"");
    return nullptr;
  }
  made->attach(stage, scene);
  JsonBinder binder(fields ? *fields : empty, owner, component, scene, assets_, e.clips,
                    binding.faults);
  made->bind(binder);
  binder.finish(binding.actions);
  return made;
}

std::unique_ptr<Scene> SceneLibrary::instantiate(const Entry& e, Services& services, Stage& stage) {
  Binding binding{Faults(e.file), {}, {}};
  Faults& faults = binding.faults;
  auto scene = std::make_unique<Scene>(services, e.file, e.number, e.name);
  NodeBuilder builder(services, assets_, e.clips, faults);
  if (e.doc.contains("nodes"))
    builder.build(e.doc["nodes"], scene->root(), "nodes");
  else
    faults.add("nodes", "missing; expected the list of the scene's nodes");

  if (!e.doc.contains("controller")) {
    faults.add("controller", "missing; expected {\"class\": ...}");
  } else {
    scene->controller =
        behaviour(e.doc["controller"], "controller", false, e, *scene, stage, binding);
    if (e.doc["controller"].is_object() && e.doc["controller"].contains("class"))
      scene->controllerClass = e.doc["controller"].value("class", "");
  }
  // Components: behaviours that a scene carries beside its controller, each with its own fields,
  // actions and every-frame step.
  if (e.doc.contains("components")) {
    const json& list = e.doc["components"];
    if (!list.is_array())
      faults.add("components", "expected a list of components, found " + describe(list));
    for (std::size_t i = 0; list.is_array() && i < list.size(); ++i)
      if (auto c = behaviour(list[i], "components[" + std::to_string(i) + "]", true, e, *scene,
                             stage, binding))
        scene->components.push_back(std::move(c));
  }
  // Without its controller a scene's controls have nothing to call: that fault says it all.
  if (scene->controller)
    wireActions(builder.wirings(), binding.actions, scene->controllerClass, faults);
  if (!faults.empty()) throw SceneError(faults.take());
  return scene;
}

std::unique_ptr<Scene> SceneLibrary::build(int number, Services& services, Stage& stage) {
  return instantiate(numbered_.at(static_cast<std::size_t>(number)), services, stage);
}

std::unique_ptr<Scene> SceneLibrary::build(const std::string& name, Services& services,
                                           Stage& stage) {
  return instantiate(named_.at(name), services, stage);
}

}  // namespace budaya
