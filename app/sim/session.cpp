/*
 * Plays a script on a headless game and prints what its probes find. runSession parses the script,
 * loads the scenes and hands both to Session, which goes from frame to frame: it finds the time of
 * the next one, answers the reads due before it, turns due inputs into pending pointer events,
 * injects them and advances the game. Node names are looked up only when their command comes due,
 * because the scene on show may have changed by then. Bad lines and unknown names end in
 * kBadScript, scenes that don't load in kBrokenScene.
 */
#include "app/sim/session.h"

#include <cmath>
#include <deque>
#include <optional>

#include "app/lib/controllers.h"
#include "app/sim/script.h"
#include "app/sim/trace.h"
#include "flags/global_variabel.h"
#include "platform/headless/headless_game.h"
#include "scene/scene_error.h"
#include "scene/scene_library.h"
#include "tests/fixtures/controller/fixture_controllers.h"

namespace budaya::sim {

namespace {

// A bad name in a script line: the line and what was wrong with it.
struct ScriptFault {
  int line;
  std::string message;
};

std::string join(const Vec3& v) {
  return formatNumber(v.x) + ' ' + formatNumber(v.y) + ' ' + formatNumber(v.z);
}
std::string join(const Vec2& v) {
  return formatNumber(v.x) + ' ' + formatNumber(v.y);
}
std::string word(bool b) {
  return b ? "true" : "false";
}

class Session {
 public:
  Session(const Options& o, SceneLibrary& scenes, std::ostream& out)
      : options_(o), trace_(out), game_(scenes, trace_, o.seed, o.fps) {
    // The clock belongs to the game, which is itself built with trace_, so the two can only be
    // joined once both exist.
    trace_.watch(game_.game().clock());
    game_.game().setScreen(o.screenWidth, o.screenHeight);
  }

  // Runs the commands; nothing when the script ran to its end.
  std::optional<ScriptFault> run(const std::vector<Command>& commands) {
    // Inputs and reads (probes, end) wait in queues of their own, so that a read of time T never
    // holds back an input of a time up to T from the frame that reaches it.
    std::vector<const Command*> inputs, reads;
    // The queues point into commands, which must stay unchanged while run goes on. Shots and end
    // count as reads.
    for (const Command& c : commands) (isInput(c) ? inputs : reads).push_back(&c);
    game_.launch();
    std::size_t nextInput = 0, nextRead = 0;
    while (!game_.game().quitting()) {
      // A read at the very time of a frame waits for the next pass: with frames at 1.00 and 1.02,
      // a probe at 1.00 is answered when frameAt is 1.02, and so sees the frame of 1.00.
      const double frameAt = nextFrame({inputs, nextInput});
      // Reads due before that frame see what the last frame left; they add no frame of their
      // own, so that looking never changes what happens.
      for (; nextRead < reads.size() && reads[nextRead]->time < frameAt - kTimeTolerance;
           ++nextRead) {
        // Stops the run at once, with later commands unplayed and this frame not run.
        if (reads[nextRead]->kind == Command::Kind::End) return std::nullopt;
        if (auto fault = probe(*reads[nextRead])) return fault;
      }
      // Inputs whose time has come go into that frame.
      for (; nextInput < inputs.size() && inputs[nextInput]->time <= frameAt + kTimeTolerance;
           ++nextInput)
        if (auto fault = schedule(*inputs[nextInput])) return fault;
      // Inputs scheduled just above are still pending here, so a script without an end line stops
      // only after the frame that took its last event.
      if (nextInput == inputs.size() && nextRead == reads.size() && pending_.empty())
        return std::nullopt;
      // Must come before advanceTo, so that the frame at frameAt already has its input.
      inject(frameAt);
      game_.advanceTo(frameAt);
    }
    // The run ends with the game; reads of the frame it quit in still see that frame.
    for (; nextRead < reads.size() && reads[nextRead]->time <= game_.time() + kTimeTolerance;
         ++nextRead) {
      if (reads[nextRead]->kind == Command::Kind::End) break;
      if (auto fault = probe(*reads[nextRead])) return fault;
    }
    // Reads timed after the game quit stay unanswered, and that is no fault.
    return std::nullopt;
  }

 private:
  // A drag's moves, one a frame, made as the frames come rather than queued up front.
  struct Glide {
    double start = 0, over = 0;
    Vec2 from, to;
    int steps = 0, step = 0;  // the move this entry makes, of steps in all
  };
  struct Pending {
    double time;
    PointerEvent::Kind kind;
    Vec2 position;
    // When set, the entry is a Back press, and inject never looks at its kind or position.
    bool back = false;
    // Set on a drag's moves only; each carries what is needed to make the move after it.
    std::optional<Glide> glide{};
  };

  static bool isInput(const Command& c) {
    return c.kind == Command::Kind::Tap || c.kind == Command::Kind::Back ||
           c.kind == Command::Kind::Drag || c.kind == Command::Kind::Release;
  }

  // The commands of one queue still to come.
  struct Queue {
    const std::vector<const Command*>& commands;
    std::size_t next;
  };

  // The grid of the fixed step, plus the moments of the script's inputs.
  double nextFrame(Queue inputs) const {
    // If the next fixed step is at 1.02 and an input waits at 1.013, the answer is 1.013, so the
    // input gets a frame at its own time.
    const double now = game_.time();
    double t = game_.nextStepTime();
    if (inputs.next < inputs.commands.size() &&
        inputs.commands[inputs.next]->time > now + kTimeTolerance)
      t = std::min(t, inputs.commands[inputs.next]->time);
    // Entries due now or earlier are passed over, as they would keep time from moving on; inject
    // sends them with whichever frame comes next.
    for (const auto& p : pending_)
      if (p.time > now + kTimeTolerance) t = std::min(t, p.time);
    return t;
  }

  void inject(double frameAt) {
    while (!pending_.empty() && pending_.front().time <= frameAt + kTimeTolerance) {
      // A copy, because pop_front destroys the entry and its glide is still needed.
      const Pending p = pending_.front();
      pending_.pop_front();
      // The next move joins the queue before this one is sent, so if it is due in the same frame
      // this loop reaches it too. After the last step nothing is added.
      if (p.glide && p.glide->step < p.glide->steps) add(glideStep(*p.glide, p.glide->step + 1));
      if (p.back) {
        game_.back();
        continue;
      }
      switch (p.kind) {
        case PointerEvent::Kind::Press:
          game_.press(p.position);
          break;
        case PointerEvent::Kind::Move:
          game_.move(p.position);
          break;
        case PointerEvent::Kind::Release:
          // Lets go where the pointer was last pressed or moved to; the position in a release
          // entry is not used.
          game_.release(pointer_);
          break;
      }
      if (p.kind != PointerEvent::Kind::Release) pointer_ = p.position;
    }
  }

  // Each move is worked out from the start of the drag, so rounding does not pile up. From (100,
  // 200) to (300, 400) in 4 steps over 0.2 seconds from time 1, step 1 has u = 0.25 and moves to
  // (150, 250) at 1.05.
  static Pending glideStep(Glide g, int step) {
    g.step = step;
    const float u = static_cast<float>(step) / g.steps;
    return {g.start + g.over * step / g.steps,
            PointerEvent::Kind::Move,
            {g.from.x + (g.to.x - g.from.x) * u, g.from.y + (g.to.y - g.from.y) * u},
            false,
            g};
  }

  // Keeps the pending events in time order; most come after all the others.
  void add(Pending p) {
    // Steps back only past entries that are strictly later, so events of one time keep the order
    // they were added in, and a tap's press stays ahead of its release.
    auto it = pending_.end();
    while (it != pending_.begin() && std::prev(it)->time > p.time) --it;
    pending_.insert(it, p);
  }

  // On an unknown name this returns null and fills in fault, which the caller then returns.
  Node* node(const Command& c, std::optional<ScriptFault>& fault) {
    Node* n = game_.scene().findByName(c.name);
    if (!n)
      fault = ScriptFault{c.line, "no node or controller field named \"" + c.name +
                                      "\" in the current scene (" + game_.scene().file + ")"};
    return n;
  }

  std::optional<ScriptFault> schedule(const Command& c) {
    // An input found a little late, within the tolerance, is dated now rather than in the past.
    const double at = std::max(c.time, game_.time());
    std::optional<ScriptFault> fault;
    switch (c.kind) {
      case Command::Kind::Back:
        add({at, PointerEvent::Kind::Press, {}, true});
        break;
      case Command::Kind::Tap: {
        Node* n = node(c, fault);
        if (!n) return fault;
        // Press and release share one time and so reach the game before the same frame.
        add({at, PointerEvent::Kind::Press, n->screenCentre()});
        add({at, PointerEvent::Kind::Release, n->screenCentre()});
        break;
      }
      case Command::Kind::Drag: {
        Node* n = node(c, fault);
        if (!n) return fault;
        const Vec2 from = n->screenCentre(), to{c.x, c.y};
        // A drag leaves the pointer down at its end; it takes a release line to let go.
        add({at, PointerEvent::Kind::Press, from});
        // About one move for each fixed step: 0.2 seconds at steps of 0.02 make 10. The lower
        // bound of 1 lets a drag of 0 seconds still reach its target and keeps glideStep from
        // dividing by zero.
        const int steps = std::max(1, static_cast<int>(std::lround(c.over / game_.stepSeconds())));
        // Only the first move is queued, and inject adds the others one by one, so a very long
        // drag takes no more memory than a short one.
        add(glideStep(Glide{at, c.over, from, to, steps, 0}, 1));
        break;
      }
      case Command::Kind::Release:
        // The pointer lets go where it is: moves still to come are dropped.
        std::erase_if(pending_, [&](const Pending& p) {
          // Back presses still to come are kept, as they don't belong to the pointer.
          return !p.back && p.kind == PointerEvent::Kind::Move && p.time > at + kTimeTolerance;
        });
        for (Pending& p : pending_) p.glide.reset();  // a move still due now is a drag's last
        add({at, PointerEvent::Kind::Release, {}});
        break;
      // Reads don't get here, because run sends only what isInput accepts.
      default:
        break;
    }
    return std::nullopt;
  }

  std::optional<ScriptFault> probe(const Command& c) {
    std::optional<ScriptFault> fault;
    if (c.kind == Command::Kind::Shot) {
      // Without a shoot callback a shot line does nothing and is no fault.
      if (options_.shoot) options_.shoot(c.name, game_.scene());
      return std::nullopt;
    }
    if (c.kind == Command::Kind::ProbeFlag) {
      for (const auto& f : globalFlags()) {
        if (c.name != f.name) continue;
        // The table holds pointers to the flags, so this prints the value at this moment.
        std::string v = std::holds_alternative<bool*>(f.value)
                            ? word(*std::get<bool*>(f.value))
                            : std::to_string(*std::get<std::int32_t*>(f.value));
        trace_.line() << "probe flag " << c.name << ' ' << v << '\n';
        return std::nullopt;
      }
      return ScriptFault{c.line, "no global flag named \"" + c.name + "\""};
    }
    if (c.kind == Command::Kind::ProbeField) {
      auto& values = game_.scene().stateValues;
      auto it = values.find(c.name);
      // A field wins over a node of the same name; the node is looked up only to give a more
      // helpful message.
      if (it == values.end() && game_.scene().findByName(c.name))
        return ScriptFault{c.line, "\"" + c.name +
                                       "\" is a node: probe it with a property (scale, pos, "
                                       "screen, rot, anchored, active, interactable, text, "
                                       "picture or alpha)"};
      if (it == values.end())
        return ScriptFault{c.line, "the controller " + game_.scene().controllerClass +
                                       " has no field named \"" + c.name + "\""};
      // Whatever is not a string, bool or int is printed as a double, so a field type that can't
      // convert to one needs a branch of its own.
      std::string v = std::visit(
          [](auto* p) -> std::string {
            using T = std::remove_cvref_t<decltype(*p)>;
            if constexpr (std::is_same_v<T, std::string>)
              return quote(*p);
            else if constexpr (std::is_same_v<T, bool>)
              return word(*p);
            else if constexpr (std::is_same_v<T, int>)
              return std::to_string(*p);
            else
              return formatNumber(static_cast<double>(*p));
          },
          it->second);
      trace_.line() << "probe " << c.name << ' ' << v << '\n';
      return std::nullopt;
    }
    Node* n = node(c, fault);
    if (!n) return fault;
    const std::string& p = c.property;
    std::string v;
    auto lacks = [&](const char* what) {
      return ScriptFault{c.line, "node \"" + n->name + "\" has no " + what + " to probe"};
    };
    // parseScript has already refused unknown properties. One added to its list needs a branch
    // here as well, or the probe prints an empty value.
    if (p == "scale")
      v = join(n->scale);
    else if (p == "pos")
      v = join(n->position);
    else if (p == "screen")
      v = join(n->screenPosition());
    else if (p == "rot")
      v = formatNumber(n->rotation);
    else if (p == "anchored")
      v = join(n->anchoredPosition());
    else if (p == "active")
      v = word(n->active);
    else if (p == "alpha")
      v = formatNumber(n->alpha);
    else if (p == "interactable") {
      if (!n->button) return lacks("button");
      v = word(n->button->interactable);
    } else if (p == "text") {
      if (!n->text) return lacks("text");
      v = quote(n->text->text);
    } else if (p == "picture") {
      if (!n->image) return lacks("image");
      // An image without a picture prints as an empty quoted string.
      v = quote(n->image->picture() ? n->image->picture()->path : "");
    }
    trace_.line() << "probe " << c.name << ' ' << p << ' ' << v << '\n';
    return std::nullopt;
  }

  // Held by reference, so the caller's options must outlive the session.
  const Options& options_;
  // Must stay declared before game_, whose constructor takes it: members are built in the order of
  // declaration.
  TracePrinter trace_;
  HeadlessGame game_;
  // Sorted by time, which inject relies on when it looks only at the front; new entries go in
  // through add.
  std::deque<Pending> pending_;
  Vec2 pointer_;
};

}  // namespace

namespace {
ControllerRegistry allControllers() {
  ControllerRegistry registry;
  registerGameControllers(registry);
  registerFixtureControllers(registry);
  return registry;
}
}  // namespace

LoadedScenes::LoadedScenes(const Options& options)
    : registry(allControllers()),
      library(options.scenes, registry, BUDAYA_VOICE_DIR, BUDAYA_SOUND_DIR) {}

// Returns null after writing all messages of a SceneError to err, one a line. Other exceptions
// pass through to the caller.
std::unique_ptr<LoadedScenes> loadScenes(const Options& options, std::ostream& err) {
  auto scenes = std::make_unique<LoadedScenes>(options);
  if (options.voiceSeconds) scenes->library.assets().fixVoiceLengths(*options.voiceSeconds);
  try {
    scenes->library.load();
  } catch (const SceneError& e) {
    for (const auto& m : e.messages()) err << m << '\n';
    return nullptr;
  }
  return scenes;
}

int runSession(const Options& options, std::istream& script, std::ostream& out, std::ostream& err) {
  std::optional<ParseError> parseError;
  // Parsed before the scenes are loaded, so a bad script fails without that work.
  const auto commands = parseScript(script, parseError);
  if (parseError) {
    err << options.scriptName << ':' << parseError->line << ": " << parseError->message << '\n';
    return kBadScript;
  }
  auto scenes = loadScenes(options, err);
  if (!scenes) return kBrokenScene;
  GlobalVariabel::launch();
  Session session(options, scenes->library, out);
  if (auto fault = session.run(commands)) {
    // Pushes out the trace so far, so that it comes before the message when both streams go to one
    // terminal.
    out.flush();
    err << options.scriptName << ':' << fault->line << ": " << fault->message << '\n';
    return kBadScript;
  }
  // Also the result when the game quit before the script was through.
  return kOk;
}

}  // namespace budaya::sim
