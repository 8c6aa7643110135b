#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/binder.h"
#include "platform/scene.h"
#include "scene/asset_library.h"
#include "scene/node_builder.h"
#include "scene/scene_error.h"

namespace budaya {

// A public action of the controller or of a component, as the scene's controls call it.
using BoundAction = std::variant<std::function<void()>, std::function<void(int)>>;

// Fills a controller's declared fields from the "fields" of a scene file's controller section,
// or a component's from its own section. A component's fields, actions and probes are known by
// their qualified names ("ExitBtn.YesBtn"), so that they never clash with the controller's.
class JsonBinder final : public Binder {
 public:
  // `owner` is the controller's class, or the component's name; `qualify` prefixes the names a
  // component declares.
  JsonBinder(const nlohmann::json& fields, const std::string& owner, bool qualify, Scene& scene,
             AssetLibrary& assets, const std::map<std::string, const SoundClip*>& clips,
             Faults& faults);

  void node(std::string_view field, Node*& out, unsigned needs) override;
  void nodes(std::string_view field, std::vector<Node*>& out, std::size_t atLeast,
             unsigned needs) override;
  void button(std::string_view field, PushButton*& out, unsigned needs) override;
  void image(std::string_view field, ImageView*& out) override;
  void images(std::string_view field, std::vector<ImageView*>& out, std::size_t atLeast) override;
  void label(std::string_view field, TextLabel*& out) override;
  void labels(std::string_view field, std::vector<TextLabel*>& out, std::size_t atLeast) override;
  void sound(std::string_view field, SoundPlayer*& out) override;
  void animator(std::string_view field, StateAnimator*& out,
                std::initializer_list<std::string_view> triggers,
                std::initializer_list<std::string_view> states) override;
  void picture(std::string_view field, const Picture*& out) override;
  void pictures(std::string_view field, std::vector<const Picture*>& out,
                std::size_t atLeast) override;
  void clip(std::string_view field, const SoundClip*& out) override;
  void clips(std::string_view field, std::vector<const SoundClip*>& out,
             std::size_t atLeast) override;
  void text(std::string_view field, std::string& out) override;
  void texts(std::string_view field, std::vector<std::string>& out, std::size_t atLeast) override;
  void integer(std::string_view field, int& out) override;
  void number(std::string_view field, float& out) override;
  void points(std::string_view field, std::vector<Vec2>& out, std::size_t atLeast) override;
  void flagRecords(std::string_view field, std::span<const std::string_view> keys,
                   std::vector<std::vector<bool>>& out, std::size_t atLeast) override;
  void sameLength(std::initializer_list<std::string_view> fields) override;
  void fault(std::string_view field, const std::string& message) override;
  void action(std::string_view name, std::function<void()> act) override;
  void action(std::string_view name, std::function<void(int)> act) override;
  void state(std::string_view name, Value value) override;

  // Reports the fields of the file that the controller does not have, and hands over the
  // declared actions under the names the scene's controls use.
  void finish(std::map<std::string, BoundAction>& actions);

 private:
  std::string key(std::string_view name) const;
  std::string at(std::string_view field) const;
  std::string at(std::string_view field, std::size_t index) const;
  const nlohmann::json* value(std::string_view field, const char* expected);
  const nlohmann::json* list(std::string_view field, std::size_t atLeast, const char* expected);
  Node* resolve(const nlohmann::json& v, const std::string& where, unsigned needs);
  const Picture* resolvePicture(const nlohmann::json& v, const std::string& where);
  const SoundClip* resolveClip(const nlohmann::json& v, const std::string& where);
  void name(std::string_view field, Node* node);
  template <typename T, typename Read>
  void scalar(std::string_view field, T& out, const char* expected, Read read);
  template <typename T>
  T* part(std::string_view field, unsigned needs, std::unique_ptr<T> Node::*member);
  template <typename T>
  void parts(std::string_view field, std::vector<T*>& out, std::size_t atLeast, unsigned needs,
             std::unique_ptr<T> Node::*member);

  const nlohmann::json& fields_;
  std::string owner_;
  bool qualify_;
  Scene& scene_;
  AssetLibrary& assets_;
  const std::map<std::string, const SoundClip*>& clips_;
  Faults& faults_;
  std::map<std::string, std::vector<Node*>> byName_;
  std::vector<std::string> declared_;
  std::map<std::string, std::size_t> listSizes_;
  std::map<std::string, BoundAction> actions_;
};

// Connects every control of the scene to the action it names, or reports why it cannot.
// `owner` names the controller in messages.
void wireActions(std::vector<ActionWiring>& wirings,
                 const std::map<std::string, BoundAction>& actions, const std::string& owner,
                 Faults& faults);

}  // namespace budaya
