// The headless backend: no display, input from a queue, answers for modal
// windows.
#include "platform/headless/headless_backend.h"

#include <algorithm>

namespace kestrune::platform {

namespace {

// A positive height is the cell height. A negative one is the em plus a sixth of it, rounded up:
// -12 gives 12 + 17/6 = 14. A height of 0 gives 16.
int CellHeight(const FontDesc& f) {
  if (f.height > 0) return f.height;
  if (f.height < 0) return -f.height + (-f.height + 5) / 6;
  return 16;
}

}  // namespace

// Any top-level window that is not a main window is recorded at creation, before it is shown, with
// its title and text. Creating with an id already in use replaces that entry.
void HeadlessBackend::CreateTop(TopId id, const TopDesc& desc) {
  tops[id] = Top{desc, false, false};
  if (desc.kind != TopKind::Main) records.push_back(headless::ModalRecord{desc.kind, desc.title, desc.text});
}

void HeadlessBackend::ShowTop(TopId id, bool visible) {
  if (auto it = tops.find(id); it != tops.end()) it->second.visible = visible;
}

void HeadlessBackend::DestroyTop(TopId id) { tops.erase(id); }

void HeadlessBackend::SetTopTitle(TopId id, std::string_view title) {
  if (auto it = tops.find(id); it != tops.end()) it->second.desc.title = std::string(title);
}

void HeadlessBackend::SetTopmost(TopId id, bool topmost) {
  if (auto it = tops.find(id); it != tops.end()) it->second.topmost = topmost;
}

void HeadlessBackend::MoveTop(TopId id, const Rect& outer, int contentWidth, int contentHeight) {
  if (auto it = tops.find(id); it != tops.end()) {
    it->second.desc.outer = outer;
    it->second.desc.contentWidth = contentWidth;
    it->second.desc.contentHeight = contentHeight;
  }
}

void HeadlessBackend::Invalidate(TopId, const Rect&) {}

// With auto-answer on and a modal window open, the queue is not read at all. The innermost modal
// gets Enter down, Enter up and a close, then Quit on every later call until EndModal removes it.
bool HeadlessBackend::Next(Event& e) {
  if (autoAnswer && !modal_.empty()) {
    // Answer the innermost modal window: Enter, then its close box, then give up.
    Modal& m = modal_.back();
    e = Event{};
    e.top = m.id;
    switch (m.stage++) {
      case 0:
        e.kind = Event::Kind::KeyDown;
        e.keysym = KeysymFromName("Return");
        return true;
      case 1:
        e.kind = Event::Kind::KeyUp;
        e.keysym = KeysymFromName("Return");
        return true;
      case 2:
        e.kind = Event::Kind::Close;
        return true;
      default:
        e.kind = Event::Kind::Quit;
        return true;
    }
  }
  if (input_.empty()) return false;
  e = input_.front();
  input_.pop_front();
  return true;
}

// The idle handler is called only when the queue yields nothing, and again each time it returns
// true while still nothing is queued. Quit comes once it returns false or when no handler is set.
Event HeadlessBackend::WaitEvent() {
  Event e;
  if (Next(e)) return e;
  while (idle && idle()) {
    if (Next(e)) return e;
  }
  // No more input: a modal window is answered by the layer, every loop ends.
  e = Event{};
  e.kind = Event::Kind::Quit;
  return e;
}

bool HeadlessBackend::PollEvent(Event& event) { return Next(event); }

// Modal windows nest. Each BeginModal pushes an entry at stage 0, and EndModal removes every entry
// with that id, wherever it sits.
void HeadlessBackend::BeginModal(TopId id) { modal_.push_back(Modal{id, 0}); }

void HeadlessBackend::EndModal(TopId id) {
  modal_.erase(std::remove_if(modal_.begin(), modal_.end(), [&](const Modal& m) { return m.id == id; }), modal_.end());
}

void HeadlessBackend::SetClipboardText(std::string_view text) { clipboard = std::string(text); }
std::string HeadlessBackend::GetClipboardText() { return clipboard; }
void HeadlessBackend::SetPrimaryText(std::string_view text) { primary = std::string(text); }
std::string HeadlessBackend::GetPrimaryText() { return primary; }
void HeadlessBackend::Bell() { ++beeps; }

// Descent is a fifth of the cell, rounded down: a 16-pixel cell gives descent 3 and ascent 13.
// Without a width the average is three fifths of the em, rounded: em 16*5/6 = 13 gives 41/5 = 8,
// never below 1.
FontMetrics HeadlessBackend::Metrics(const FontDesc& f) {
  FontMetrics m;
  m.height = CellHeight(f);
  m.descent = m.height / 5;
  m.ascent = m.height - m.descent;
  const int em = f.height < 0 ? -f.height : m.height * 5 / 6;
  m.averageWidth = f.width > 0 ? f.width : std::max(1, (em * 3 + 2) / 5);
  return m;
}

// Every byte has the same advance: "abc" at average width 8 is 24 pixels.
int HeadlessBackend::TextWidth(const FontDesc& f, std::string_view text) {
  return Metrics(f).averageWidth * static_cast<int>(text.size());
}

}  // namespace kestrune::platform
