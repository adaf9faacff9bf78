#include "platform/fltk/fltk_backend.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <deque>
#include <map>
#include <vector>

#include "platform/fltk/device_scale.h"
#include "platform/fltk/scaled_paint.h"
#include "platform/fltk/x_clipboard.h"
#include "platform/fltk/x_focus.h"
#include "platform/fltk/x_window.h"
#include "platform/fltk/xft_text.h"

namespace kestrune::fltk {

namespace {

using platform::DrawOp;
using platform::Event;
using platform::FontDesc;
using platform::FontMetrics;
using platform::Image;
using platform::Rect;
using platform::TopDesc;
using platform::TopId;
using platform::TopKind;

// The scale of the backend in use (there is one at a time): every
// coordinate crossing between the layer and X goes through it.
DeviceScale g_scale;
int Device(int v) { return g_scale.ToDevice(v); }
int Layer(int v) { return g_scale.ToLayer(v); }

unsigned Modifiers() {
  const int state = Fl::event_state();
  unsigned modifiers = 0;
  if (state & FL_SHIFT) modifiers |= platform::kShift;
  if (state & FL_CTRL) modifiers |= platform::kControl;
  if (state & FL_ALT) modifiers |= platform::kAlt;
  return modifiers;
}

// The X keysym of a key event, as X reads it with the modifiers and lock keys
// then in force ("A" with Shift, "KP_7" with NumLock), and the modifiers held.
std::uint32_t Keysym(XKeyEvent key) {
  char text[16];
  KeySym keysym = NoSymbol;
  XLookupString(&key, text, sizeof text, &keysym, nullptr);
  return static_cast<std::uint32_t>(keysym);
}
unsigned Modifiers(const XKeyEvent& key) {
  unsigned modifiers = 0;
  if (key.state & ShiftMask) modifiers |= platform::kShift;
  if (key.state & ControlMask) modifiers |= platform::kControl;
  if (key.state & Mod1Mask) modifiers |= platform::kAlt;
  return modifiers;
}

class FltkBackend;

// One top-level window of the layer. It holds no state of its own: it paints
// what ComposeTop gives and turns FLTK's events into the layer's.
class TopWindow : public Fl_Double_Window {
 public:
  TopWindow(FltkBackend& backend, TopId id, const TopDesc& desc);
  void draw() override;
  void flush() override;
  int handle(int event) override;
  TopId id() const { return id_; }
  // The window's X window, made and mapped by the backend, is now its own:
  // what FLTK does once it has mapped a window of its own making.
  void Mapped() {
    set_visible();
    handle(FL_SHOW);
    redraw();
  }
  // `area` (content pixels) to be painted again. FLTK gathers the areas into
  // the clip region of the next paint, which redraws the back buffer inside
  // it only, and copies that much to the screen.
  void Damage(const platform::Rect& area);

 private:
  void Paint(const DrawOp& op);
  FltkBackend& backend_;
  TopId id_;
  bool wholeDrawn_ = false;    // a paint has filled the whole back buffer
  bool direct_ = false;        // this paint draws on the window itself
  bool firstPainted_ = false;  // the first paint (on the window itself) is done
};

class FltkBackend : public platform::Backend {
 public:
  explicit FltkBackend(Display* display);
  ~FltkBackend() override;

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

  void Report(const Event& event) { events_.push_back(event); }
  XftText& text() { return text_; }

 private:
  struct Top {
    TopWindow* window = nullptr;
    TopId owner = 0;
    bool mapPending = false;  // shown by the layer, to be mapped when the program next takes input
    bool mapped = false;
    std::shared_ptr<const Image> iconImage;
    std::unique_ptr<XIconPixmaps> iconPixmaps;
    TopKind kind = TopKind::Main;
    bool minimizable = false;
    bool topmost = false;
    Rect outer;
    std::vector<std::unique_ptr<Fl_RGB_Image>> icons;
  };
  Top* Find(TopId id);
  void MapPending();
  void MapTop(Top& top);
  void ApplyTopmost(Top& top);
  void ApplyDialogKind(Top& top);
  void SetState(Top& top, const char* name, bool on);
  void ApplyPlacement(Top& top);
  void ApplyFunctions(Top& top);
  bool WindowManagerRunning();
  static int SystemEvent(void* event, void* self);
  Top* FindByXid(Window xid);
  bool TakeKey(const XEvent& event);

  Display* display_;
  XftText text_;
  XClipboard clipboard_;
  XClipboard primary_{display_, "PRIMARY"};
  XFocusKeeper focus_{display_};
  std::map<TopId, Top> tops_;
  std::deque<Event> events_;
};

FltkBackend* g_instance = nullptr;

TopWindow::TopWindow(FltkBackend& backend, TopId id, const TopDesc& desc)
    : Fl_Double_Window(Device(desc.outer.left), Device(desc.outer.top), Device(desc.contentWidth),
                       Device(desc.contentHeight)),
      backend_(backend),
      id_(id) {
  end();
  copy_label(desc.title.c_str());
  size_range(w(), h(), w(), h());
  callback([](Fl_Widget* widget, void*) {
    // The close box or the window manager's close: the layer decides.
    auto* self = static_cast<TopWindow*>(widget);
    Event event;
    event.kind = Event::Kind::Close;
    event.top = self->id_;
    self->backend_.Report(event);
  });
}

void TopWindow::draw() {
  // No clip region: the whole window is painted (FLTK sets one for a paint of
  // damaged areas, and every drawing below keeps to it, the text's too).
  const bool whole = fl_clip_region() == nullptr;
  fl_color(192, 192, 192);
  fl_rectf(0, 0, w(), h());
  for (const DrawOp& op : platform::ComposeTop(id_)) Paint(op);
  backend_.text().EndPaint();
  if (whole && !direct_) wholeDrawn_ = true;
}

// The first paint, of the whole window, draws on the window itself. A back
// buffer is memory the X server has not used before: making it, filling it
// and copying it to the screen costs the server more than the paint itself
// (under Xvfb some 4 ms at scale 1 and 17 at scale 2) while the window waits
// to appear. The next paint makes the back buffer and fills it whole (the
// back buffer is not whole until then), and every later paint draws there.
void TopWindow::flush() {
  if (!firstPainted_ && (damage() & FL_DAMAGE_ALL)) {
    firstPainted_ = true;
    direct_ = true;
    Fl_Window::flush();
    direct_ = false;
    return;
  }
  Fl_Double_Window::flush();
}

void TopWindow::Damage(const platform::Rect& area) {
  const platform::Rect d = g_scale.ToDevice(area);
  // Until one paint has filled the back buffer, or for all of it, the whole
  // window. A margin of two pixels takes in what a scaled outline rounds over.
  if (!wholeDrawn_ || (d.left <= 0 && d.top <= 0 && d.right >= w() && d.bottom >= h())) {
    redraw();
    return;
  }
  constexpr int kMargin = 2;
  damage(FL_DAMAGE_USER1, d.left - kMargin, d.top - kMargin, d.Width() + 2 * kMargin, d.Height() + 2 * kMargin);
}

void TopWindow::Paint(const DrawOp& op) { PaintScaled(op, g_scale, backend_.text()); }

int TopWindow::handle(int event) {
  Event out;
  out.top = id_;
  out.x = Layer(Fl::event_x());
  out.y = Layer(Fl::event_y());
  out.modifiers = Modifiers();
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE: {
      const bool push = event == FL_PUSH;
      if (Fl::event_button() == FL_LEFT_MOUSE) {
        out.kind = push ? Event::Kind::MouseDown : Event::Kind::MouseUp;
      } else if (Fl::event_button() == FL_MIDDLE_MOUSE) {
        out.kind = push ? Event::Kind::MiddleDown : Event::Kind::MiddleUp;
      } else {
        return 1;
      }
      break;
    }
    case FL_DRAG:
    case FL_MOVE:
      out.kind = Event::Kind::MouseMove;
      break;
    case FL_KEYDOWN:
    case FL_SHORTCUT:
    case FL_KEYUP:
      // Keys are taken from X before FLTK sees them (FltkBackend::TakeKey).
      return 1;
    case FL_ENTER:
    case FL_LEAVE:
    case FL_FOCUS:
    case FL_UNFOCUS:
      return 1;
    default:
      return Fl_Double_Window::handle(event);
  }
  backend_.Report(out);
  return 1;
}

FltkBackend::FltkBackend(Display* display)
    : display_(display), text_(display, fl_screen, fl_visual->visual, fl_colormap), clipboard_(display) {
  g_scale = DesktopScale(display);
  Fl::add_system_handler(&FltkBackend::SystemEvent, this);
  g_instance = this;
}

FltkBackend::~FltkBackend() {
  // What was copied outlives the program with a clipboard manager.
  clipboard_.HandOver(std::chrono::seconds(2));
  Fl::remove_system_handler(&FltkBackend::SystemEvent);
  for (auto& [id, top] : tops_) {
    top.window->hide();
    delete top.window;
  }
  tops_.clear();
  Fl::flush();
  g_instance = nullptr;
}

int FltkBackend::SystemEvent(void* event, void* self) {
  auto& backend = *static_cast<FltkBackend*>(self);
  const XEvent& xevent = *static_cast<XEvent*>(event);
  if (backend.clipboard_.Handle(xevent) || backend.primary_.Handle(xevent)) return 1;
  if (backend.FindByXid(xevent.xany.window)) backend.focus_.Note(xevent);
  return backend.TakeKey(xevent) ? 1 : 0;
}

FltkBackend::Top* FltkBackend::FindByXid(Window xid) {
  if (xid == None) return nullptr;
  for (auto& [id, top] : tops_) {
    if (top.window->shown() && fl_xid(top.window) == xid) return &top;
  }
  return nullptr;
}

bool FltkBackend::TakeKey(const XEvent& event) {
  // Every key that X gives a window of ours is the layer's, whatever FLTK
  // believes has the focus: after a window manager went away FLTK may think
  // no window of its own has it, and would drop the keys' releases, which
  // are what the calculator acts on.
  if (event.type != KeyPress && event.type != KeyRelease) return false;
  Top* top = FindByXid(event.xkey.window);
  if (!top) return false;
  Event out;
  out.kind = event.type == KeyPress ? Event::Kind::KeyDown : Event::Kind::KeyUp;
  out.top = top->window->id();
  out.x = Layer(event.xkey.x);
  out.y = Layer(event.xkey.y);
  out.keysym = Keysym(event.xkey);
  if (out.keysym == NoSymbol) return true;
  out.modifiers = Modifiers(event.xkey);
  Report(out);
  return true;
}

FltkBackend::Top* FltkBackend::Find(TopId id) {
  auto found = tops_.find(id);
  return found == tops_.end() ? nullptr : &found->second;
}

void FltkBackend::CreateTop(TopId id, const TopDesc& desc) {
  if (Find(id)) return;
  Fl_Group::current(nullptr);
  Top top;
  top.window = new TopWindow(*this, id, desc);
  top.owner = desc.owner;
  top.kind = desc.kind;
  top.minimizable = desc.minimizable;
  top.outer = desc.outer;
  top.iconImage = desc.icon;
  if (desc.kind != TopKind::Main) top.window->set_non_modal();
  // X's WM_CLASS: the main window's class name, which owned windows share.
  if (desc.kind == TopKind::Main && !desc.className.empty()) {
    top.window->xclass(desc.className.c_str());
  } else if (Top* owner = Find(desc.owner); owner && owner->window->xclass()) {
    top.window->xclass(owner->window->xclass());
  }
  if (desc.icon && desc.icon->width > 0 && desc.icon->height > 0) {
    // The icon as drawn, and enlarged by each whole factor up to the scale's
    // (a window manager picks the size it shows).
    std::vector<const Fl_RGB_Image*> icons;
    for (int k = 1; k <= (g_scale.Quarters() + 3) / 4; ++k) {
      const Image image = Enlarged(*desc.icon, k);
      auto* rgb = new unsigned char[static_cast<std::size_t>(image.width) * image.height * 3];
      for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        rgb[i * 3] = (image.pixels[i] >> 16) & 0xFF;
        rgb[i * 3 + 1] = (image.pixels[i] >> 8) & 0xFF;
        rgb[i * 3 + 2] = image.pixels[i] & 0xFF;
      }
      top.icons.push_back(std::make_unique<Fl_RGB_Image>(rgb, image.width, image.height, 3));
      top.icons.back()->alloc_array = 1;
      icons.push_back(top.icons.back().get());
    }
    top.window->icons(icons.data(), static_cast<int>(icons.size()));
  }
  tops_.emplace(id, std::move(top));
}

void FltkBackend::ShowTop(TopId id, bool visible) {
  Top* top = Find(id);
  if (!top) return;
  if (!visible) {
    top->mapPending = false;
    top->mapped = false;
    top->window->hide();
    return;
  }
  if (!top->window->shown()) {
    // The first map waits until the program next takes input, so that what
    // the layer sets right after showing a window (topmost) is part of what
    // the window manager finds when it takes the window on.
    top->mapPending = true;
    return;
  }
  top->window->show();
  // Keys go to the window shown last (a dialog over its owner).
  top->window->take_focus();
  XFlush(display_);
}

void FltkBackend::MapPending() {
  for (auto& [id, top] : tops_) {
    if (!top.mapPending) continue;
    top.mapPending = false;
    MapTop(top);
  }
}

void FltkBackend::MapTop(Top& top) {
  // Every property a window manager reads when the window is mapped is set
  // on the unmapped window first: placement, functions, kind, state, icon.
  const Window xid = CreateUnmappedWindow(*top.window);
  // A dialog or message box stays over its owner; one without an owner over
  // the program's main window.
  Top* owner = Find(top.owner);
  if (!owner && top.kind != TopKind::Main) {
    for (auto& [id, other] : tops_) {
      if (other.kind == TopKind::Main && other.mapped) owner = &other;
    }
  }
  if (owner && owner->window->shown()) XSetTransientForHint(display_, xid, fl_xid(owner->window));
  ApplyPlacement(top);
  ApplyFunctions(top);
  ApplyDialogKind(top);
  if (top.topmost) ApplyTopmost(top);
  if (top.iconImage && !top.iconPixmaps) top.iconPixmaps = std::make_unique<XIconPixmaps>(display_, *top.iconImage);
  SetWmHints(display_, xid, top.iconPixmaps.get());
  MapCreatedWindow(xid);
  top.mapped = true;
  top.window->Mapped();
  top.window->take_focus();
  XFlush(display_);
}

void FltkBackend::DestroyTop(TopId id) {
  auto found = tops_.find(id);
  if (found == tops_.end()) return;
  found->second.window->hide();
  Fl::delete_widget(found->second.window);
  tops_.erase(found);
  for (auto it = events_.begin(); it != events_.end();) {
    it = it->top == id ? events_.erase(it) : it + 1;
  }
}

void FltkBackend::SetTopTitle(TopId id, std::string_view title) {
  if (Top* top = Find(id)) top->window->copy_label(std::string(title).c_str());
}

void FltkBackend::SetTopmost(TopId id, bool topmost) {
  Top* top = Find(id);
  if (!top) return;
  top->topmost = topmost;
  if (top->window->shown()) ApplyTopmost(*top);
}

bool FltkBackend::WindowManagerRunning() {
  // An EWMH window manager names its check window on the root window.
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data) == Success &&
                     type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
}

void FltkBackend::ApplyPlacement(Top& top) {
  // FLTK asks for its own position hint with static gravity (the client area
  // at x, y); the layer's rectangle is the outer one, so the request is for the
  // frame's top-left corner: north-west gravity. A window manager reads the
  // gravity with the move that follows; without one nothing moves.
  const Window xid = fl_xid(top.window);
  XSizeHints hints{};
  long supplied = 0;
  XGetWMNormalHints(display_, xid, &hints, &supplied);
  hints.flags |= PWinGravity | USPosition | PPosition;
  hints.win_gravity = NorthWestGravity;
  hints.x = Device(top.outer.left);
  hints.y = Device(top.outer.top);
  XSetWMNormalHints(display_, xid, &hints);
  XMoveWindow(display_, xid, Device(top.outer.left), Device(top.outer.top));
}

void FltkBackend::ApplyFunctions(Top& top) {
  // What the window manager offers (Motif hints, read by current window
  // managers): move and close always, minimise for a minimisable main window,
  // never resize or maximise: the size is fixed.
  constexpr long kFunctions = 1, kMove = 4, kMinimize = 8, kClose = 32;
  const bool minimize = top.kind == TopKind::Main && top.minimizable;
  long hints[5] = {kFunctions, kMove | kClose | (minimize ? kMinimize : 0), 0, 0, 0};
  const Atom motif = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display_, fl_xid(top.window), motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

void FltkBackend::ApplyTopmost(Top& top) {
  SetState(top, "_NET_WM_STATE_ABOVE", top.topmost);
  if (top.topmost) XRaiseWindow(display_, fl_xid(top.window));
  XFlush(display_);
}

void FltkBackend::ApplyDialogKind(Top& top) {
  // A dialog or message box: its type for the window manager, and modal (the
  // layer ignores input to the other windows while it is up).
  if (top.kind == TopKind::Main) return;
  const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
  Atom dialog = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(display_, fl_xid(top.window), type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dialog), 1);
  SetState(top, "_NET_WM_STATE_MODAL", true);
}

void FltkBackend::SetState(Top& top, const char* name, bool on) {
  const Window xid = fl_xid(top.window);
  const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
  const Atom atom = XInternAtom(display_, name, False);
  if (top.mapped && WindowManagerRunning()) {
    // Asked of the window manager, as EWMH says for a mapped window.
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = xid;
    message.xclient.message_type = state;
    message.xclient.format = 32;
    message.xclient.data.l[0] = on ? 1 : 0;  // add or remove
    message.xclient.data.l[1] = static_cast<long>(atom);
    message.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    return;
  }
  // Not mapped yet, or no one keeps the window's state: the window keeps it
  // in its own property, where a window manager reads it when it takes the
  // window on.
  std::vector<Atom> atoms;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, xid, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_ATOM && format == 32) {
    const Atom* old = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i)
      if (old[i] != atom) atoms.push_back(old[i]);
  }
  if (data) XFree(data);
  if (on) atoms.push_back(atom);
  XChangeProperty(display_, xid, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
}

void FltkBackend::MoveTop(TopId id, const Rect& outer, int contentWidth, int contentHeight) {
  Top* top = Find(id);
  if (!top) return;
  const int w = Device(contentWidth), h = Device(contentHeight);
  top->outer = outer;
  top->window->size_range(w, h, w, h);
  top->window->resize(Device(outer.left), Device(outer.top), w, h);
  if (top->window->shown()) {
    ApplyPlacement(*top);
    ApplyFunctions(*top);
  }
  top->window->redraw();
}

void FltkBackend::Invalidate(TopId id, const Rect& area) {
  if (Top* top = Find(id)) top->window->Damage(area);
}

Event FltkBackend::WaitEvent() {
  MapPending();
  while (events_.empty()) Fl::wait(1e9);
  Event event = events_.front();
  events_.pop_front();
  return event;
}

bool FltkBackend::PollEvent(Event& event) {
  MapPending();
  if (events_.empty()) Fl::wait(0.0);
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void FltkBackend::BeginModal(TopId id) {
  MapPending();
  if (Top* top = Find(id); top && top->window->shown()) {
    top->window->show();  // raise it above its owner
    top->window->take_focus();
  }
}

void FltkBackend::EndModal(TopId) {}

void FltkBackend::SetClipboardText(std::string_view text) { clipboard_.SetText(std::string(text)); }

std::string FltkBackend::GetClipboardText() { return clipboard_.Text(); }

void FltkBackend::SetPrimaryText(std::string_view text) { primary_.SetText(std::string(text)); }

std::string FltkBackend::GetPrimaryText() { return primary_.Text(); }

void FltkBackend::Bell() {
  XBell(display_, 0);
  XFlush(display_);
}

// The layer lays text out with the unscaled font, so its layout is the same
// at every scale; a paint draws the text with the font at the scaled size
// where that layout puts each character.
FontMetrics FltkBackend::Metrics(const FontDesc& font) { return text_.Metrics(font); }

int FltkBackend::TextWidth(const FontDesc& font, std::string_view text) { return text_.Width(font, text); }

}  // namespace

std::unique_ptr<platform::Backend> MakeFltkBackend() {
  if (g_instance) return nullptr;
  static Display* display = nullptr;
  if (!display) {
    StartLoadingFonts();
    display = XOpenDisplay(nullptr);
    if (!display) {
      FinishLoadingFonts();
      return nullptr;
    }
    PreloadAtoms(display);
    fl_open_display(display);
  }
  return std::make_unique<FltkBackend>(display);
}

bool InstallFltkBackend() {
  auto backend = MakeFltkBackend();
  if (!backend) return false;
  platform::InstallBackend(std::move(backend));
  return true;
}

}  // namespace kestrune::fltk
