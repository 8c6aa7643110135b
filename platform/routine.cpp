#include "platform/routine.h"

#include <algorithm>

namespace budaya {

Routine::promise_type::~promise_type() {
  liveFrames_.fetch_sub(1, std::memory_order_relaxed);
  if (scheduler) scheduler->forget(Handle::from_promise(*this));
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();  // never leak the frame that was held before
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Scheduler::start(Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  if (h.done()) {
    finish(h);
    return;
  }
  h.promise().owned = true;
  owned_.push_back(h);
  // It may already wait: from now on that wait ends like any other.
  for (Parked& p : parked_)
    if (p.handle == h) p.owned = true;
}

void Scheduler::park(Routine::Handle h, double until) {
  h.promise().scheduler = this;
  parked_.push_back({h, until, clock_.frame, h.promise().owned});
}

void Scheduler::forget(Routine::Handle h) {
  if (clearing_) return;
  std::erase_if(parked_, [h](const Parked& p) { return p.handle == h; });
  std::erase(owned_, h);
}

// Destroys a finished routine and passes on what it threw.
void Scheduler::finish(Routine::Handle h) {
  std::exception_ptr error = h.promise().error;
  std::erase(owned_, h);
  h.promise().scheduler = nullptr;
  h.destroy();
  if (error) std::rethrow_exception(error);
}

void Scheduler::resumeDue() {
  const double now = clock_.time;
  const std::uint64_t frame = clock_.frame;
  due_.clear();
  std::erase_if(parked_, [&](const Parked& p) {
    if (!p.owned || p.frame >= frame || now < p.until - kTimeTolerance) return false;
    due_.push_back(p.handle);
    return true;
  });
  // A routine that throws must not take the others due in this frame down with it: they would
  // stay owned but never parked, and so never run again. Resume them all, then pass on the
  // first error.
  std::exception_ptr error;
  for (Routine::Handle h : due_) {
    h.resume();
    if (!h.done()) continue;
    try {
      finish(h);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  if (error) std::rethrow_exception(error);
}

void Scheduler::clear() {
  clearing_ = true;
  parked_.clear();
  for (Routine::Handle h : owned_) h.destroy();
  owned_.clear();
  clearing_ = false;
}

}  // namespace budaya
