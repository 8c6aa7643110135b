#pragma once

#include <atomic>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/clock.h"

namespace budaya {

class Scheduler;

// A timed routine: a coroutine whose first step runs inside the call that makes it, up to its
// first wait. Hand it to Scheduler::start (Controller::start) so that the scene owns it.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;  // set once the routine parks on a wait
    bool owned = false;              // started: the scheduler owns and resumes it
    std::exception_ptr error;
    promise_type() { liveFrames_.fetch_add(1, std::memory_order_relaxed); }
    ~promise_type();
    Routine get_return_object() {
      return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool done() const { return !handle_ || handle_.done(); }
  // Routines of the whole process not destroyed yet, wherever they wait or are held: a scene that
  // has ended leaves none of its own behind.
  static std::size_t liveFrames() { return liveFrames_.load(std::memory_order_relaxed); }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
  static inline std::atomic<std::size_t> liveFrames_ = 0;
};

// Owns the routines of one scene and resumes those whose wait is over. Waits resume in the
// first frame whose game time has reached their end, and never in the frame that made them.
// Only started routines are resumed: one that is made but not (yet) started stays at its first
// wait, and its holder destroys it.
class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler() { clear(); }
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void start(Routine routine);
  void resumeDue();
  // Destroys every routine, wherever it waits.
  void clear();
  std::size_t live() const { return owned_.size(); }

  struct Wait {
    Scheduler* scheduler;
    double until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { scheduler->park(h, until); }
    void await_resume() const noexcept {}
  };
  Wait seconds(double s) { return {this, clock_.time + (s > 0 ? s : 0)}; }
  // Resumes in the next frame.
  Wait nextFrame() { return {this, clock_.time}; }

 private:
  friend struct Routine::promise_type;
  struct Parked {
    Routine::Handle handle;
    double until;
    std::uint64_t frame;  // the frame in which it parked
    bool owned;           // started, so resumed when due (kept here to spare a look into its frame)
  };
  void park(Routine::Handle h, double until);
  void forget(Routine::Handle h);
  void finish(Routine::Handle h);

  const Clock& clock_;
  std::vector<Routine::Handle> owned_;
  std::vector<Parked> parked_;
  std::vector<Routine::Handle> due_;  // reused every frame
  bool clearing_ = false;
};

}  // namespace budaya
