#include "tools/kestrune-keys/driver.h"

#include <cfenv>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "core/core.h"
#include "platform/headless/headless.h"
#include "resources/resources.h"
#include "tools/actions/actions.h"
#include "window/window.h"

namespace kestrune::keys {

bool IsKnownAction(std::string_view action) { return actions::Parse(action).has_value(); }

namespace {

Outcome UnknownAction(std::string_view text) {
  Outcome outcome;
  outcome.exitCode = 2;
  outcome.error = "kestrune-keys: unknown action '" + std::string(text) + "'\n";
  return outcome;
}

}  // namespace

Outcome RunActions(const std::vector<std::string>& actionTexts) {
  std::vector<actions::Action> list;
  for (const std::string& text : actionTexts) {
    auto action = actions::Parse(text);
    if (!action) return UnknownAction(text);
    list.push_back(std::move(*action));
  }
  // What the window shows is noted each time an action is complete, so that
  // after Close the output is what it showed last.
  Outcome outcome;
  actions::Run(list, [&](std::size_t) { outcome.lines = actions::ShownLines(); });
  if (IsWindow(CoreWnd.MainWindow)) {
    outcome.lines = actions::ShownLines();
    DestroyWindow(CoreWnd.MainWindow);
  }
  return outcome;
}

// ---------------------------------------------------------------------------
// Step by step.

struct Session::Impl {
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::optional<actions::Action> next;  // the action handed to the calculator's thread
  bool idle = false;                    // the loop waits for the next action (or has ended)
  bool stop = false;                    // the destructor asks the loop to end
  bool finished = false;                // RunCalculator has returned
  std::vector<std::string> lines;
  std::thread calculator;

  // The calculator's thread: the message loop of RunCalculator, whose idle
  // handler reports what the window shows and waits for the next action.
  void Run() {
    // A thread starts with its creator's float environment; the calculator
    // starts as a process does, with the unit's default one.
    std::fesetenv(FE_DFL_ENV);
    actions::ResetForRun();
    const HINSTANCE module = RegisterCalculatorResources();
    headless::SetIdleHandler([this]() -> bool {
      if (actions::ModalOpen()) return false;  // answered with its default button
      if (!IsWindow(CoreWnd.MainWindow)) return false;
      for (;;) {
        std::vector<std::string> shown = actions::ShownLines();
        std::unique_lock<std::mutex> lock(mutex);
        lines = std::move(shown);
        idle = true;
        changed.notify_all();
        changed.wait(lock, [this] { return next.has_value() || stop; });
        if (stop) return false;
        const actions::Action action = std::move(*next);
        next.reset();
        idle = false;
        lock.unlock();
        if (actions::Feed(action)) return true;  // else (the clipboard set) nothing to wait for
      }
    });
    RunCalculator(module, HINSTANCE{}, "", SW_SHOWNORMAL);
    headless::SetIdleHandler(nullptr);
    std::vector<std::string> last;
    if (IsWindow(CoreWnd.MainWindow)) {
      last = actions::ShownLines();
      DestroyWindow(CoreWnd.MainWindow);
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (!last.empty()) lines = std::move(last);
    finished = true;
    idle = true;
    changed.notify_all();
  }
};

Session::Session() : impl_(std::make_unique<Impl>()) {
  impl_->calculator = std::thread([impl = impl_.get()] { impl->Run(); });
  std::unique_lock<std::mutex> lock(impl_->mutex);
  impl_->changed.wait(lock, [this] { return impl_->idle; });
}

Session::~Session() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stop = true;
    impl_->changed.notify_all();
  }
  impl_->calculator.join();
}

Outcome Session::Step(std::string_view actionText) {
  auto action = actions::Parse(actionText);
  if (!action) return UnknownAction(actionText);
  Outcome outcome;
  std::unique_lock<std::mutex> lock(impl_->mutex);
  if (!impl_->finished) {
    impl_->next = std::move(*action);
    impl_->idle = false;
    impl_->changed.notify_all();
    impl_->changed.wait(lock, [this] { return impl_->idle; });
  }
  outcome.lines = impl_->lines;
  return outcome;
}

std::vector<std::string> Session::Lines() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->lines;
}

}  // namespace kestrune::keys
