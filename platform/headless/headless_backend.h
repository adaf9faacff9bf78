// The headless backend's class (see headless.h for how tests drive it).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace kestrune::platform {

class HeadlessBackend : public Backend {
 public:
  // Overrides of Backend. The described windows are kept in tops, but nothing is ever drawn.
  void CreateTop(TopId id, const TopDesc& desc) override;
  void ShowTop(TopId id, bool visible) override;
  void DestroyTop(TopId id) override;
  void SetTopTitle(TopId id, std::string_view title) override;
  void SetTopmost(TopId id, bool topmost) override;
  void MoveTop(TopId id, const Rect& outer, int contentWidth, int contentHeight) override;
  void Invalidate(TopId id, const Rect& area) override;
  Event WaitEvent() override;
  bool PollEvent(Event& event) override;
  void BeginModal(TopId id) override;
  void EndModal(TopId id) override;
  void SetClipboardText(std::string_view text) override;
  std::string GetClipboardText() override;
  void SetPrimaryText(std::string_view text) override;
  std::string GetPrimaryText() override;
  void Bell() override;
  FontMetrics Metrics(const FontDesc& font) override;
  int TextWidth(const FontDesc& font, std::string_view text) override;

  // For headless.cpp.
  void Queue(const Event& e) { input_.push_back(e); }
  std::size_t Pending() const { return input_.size(); }
  // Public state that headless.cpp reads and sets. All of it is copied when SaveWorld copies the
  // backend.
  std::function<bool()> idle;
  std::vector<headless::ModalRecord> records;
  bool autoAnswer = true;
  int beeps = 0;
  std::string clipboard;
  std::string primary;

  struct Top {
    TopDesc desc;
    bool visible = false;
    bool topmost = false;
  };
  // Keyed by layer id. Entries are made by CreateTop and dropped by DestroyTop; calls for unknown
  // ids are ignored.
  std::map<TopId, Top> tops;

 private:
  bool Next(Event& e);
  // stage counts the answers already sent to this modal window: 0 Enter down, 1 Enter up, 2 close,
  // then Quit from then on.
  struct Modal {
    TopId id;
    int stage;
  };
  std::vector<Modal> modal_;
  // Injected events wait here and are taken first in, first out by Next.
  std::deque<Event> input_;
};

}  // namespace kestrune::platform
