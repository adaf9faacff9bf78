// Modules and their resources; icons; libraries; the command line.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>
#include <sstream>

#include "platform/layer.h"

namespace kestrune::platform {

namespace {

// Modules are keyed by handle value counting up from 1. `names` maps lower-cased resource names to
// keys shared by all modules.
struct ModuleRegistry {
  std::map<std::uint32_t, std::unique_ptr<Module>> modules;  // by handle value
  std::map<std::string, std::uint32_t> names;                // resource names -> keys
  std::uint32_t next = 1;
};

ModuleRegistry& Registry() {
  // Allocated once and never deleted, so the registry stays usable even during the destruction of
  // other statics.
  static ModuleRegistry* r = new ModuleRegistry;
  return *r;
}

// Only ASCII A–Z are lowered; other bytes are kept as they are.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// A case-insensitive linear search; the first match in handle order wins, and null comes back if
// there is none.
HINSTANCE FindByName(std::string_view name) {
  const std::string key = Lower(name);
  for (auto& [v, m] : Registry().modules)
    if (Lower(m->name) == key) return HINSTANCE(v);
  return nullptr;
}

HINSTANCE AddModule(std::string name) {
  ModuleRegistry& r = Registry();
  // Handle values only count up, so a value is never handed out twice and 0 stays the null handle.
  const std::uint32_t v = r.next++;
  auto m = std::make_unique<Module>();
  m->name = std::move(name);
  r.modules[v] = std::move(m);
  return HINSTANCE(v);
}

}  // namespace

Module* FindModule(HINSTANCE instance) {
  auto& mods = Registry().modules;
  auto it = mods.find(instance.value);
  return it == mods.end() ? nullptr : it->second.get();
}

std::uint32_t ResourceKey(const Module&, ResourceId id) {
  // Numeric ids are used as they are. Each distinct lower-cased name gets the next key from
  // 0x80000000 upward: the first name gets 0x80000000 and a second 0x80000001, and the same name
  // in any case maps back to its key.
  if (!id.name) return id.id;
  ModuleRegistry& r = Registry();
  const std::string key = Lower(id.name);
  auto it = r.names.find(key);
  if (it != r.names.end()) return it->second;
  const std::uint32_t k = 0x80000000u + static_cast<std::uint32_t>(r.names.size());
  r.names[key] = k;
  return k;
}

HINSTANCE RegisterModule(const char* name) {
  if (!name) return nullptr;
  // A null name gives null; a name already registered, in any case, returns the existing handle.
  if (HINSTANCE h = FindByName(name)) return h;
  return AddModule(name);
}

void AddMenuResource(HINSTANCE module, ResourceId id, MenuTemplate items) {
  if (Module* m = FindModule(module)) m->menus[ResourceKey(*m, id)] = std::move(items);
}

void AddAcceleratorResource(HINSTANCE module, ResourceId id, std::vector<ACCEL> entries) {
  if (Module* m = FindModule(module)) {
    const std::uint32_t key = ResourceKey(*m, id);
    // New entries drop the cached table handle so the next LoadAcceleratorsA builds a table from
    // them.
    m->acceleratorEntries[key] = std::move(entries);
    m->accelerators.erase(key);
  }
}

void AddDialogResource(HINSTANCE module, ResourceId id, DialogTemplate dialog) {
  if (Module* m = FindModule(module)) m->dialogs[ResourceKey(*m, id)] = std::move(dialog);
}

void AddBitmapResource(HINSTANCE module, ResourceId id, Image image) {
  // Images are shared and immutable, so an image handed out earlier stays valid after its resource
  // is replaced.
  if (Module* m = FindModule(module)) m->bitmaps[ResourceKey(*m, id)] = std::make_shared<const Image>(std::move(image));
}

void AddIconResource(HINSTANCE module, ResourceId id, Image image) {
  if (Module* m = FindModule(module)) m->icons[ResourceKey(*m, id)] = std::make_shared<const Image>(std::move(image));
}

std::shared_ptr<const Image> FindBitmapResource(HINSTANCE module, ResourceId id) {
  Module* m = FindModule(module);
  if (!m) return nullptr;
  auto it = m->bitmaps.find(ResourceKey(*m, id));
  return it == m->bitmaps.end() ? nullptr : it->second;
}

const DialogTemplate* FindDialogResource(HINSTANCE module, ResourceId id) {
  Module* m = FindModule(module);
  if (!m) return nullptr;
  auto it = m->dialogs.find(ResourceKey(*m, id));
  return it == m->dialogs.end() ? nullptr : &it->second;
}

void ResetResources() {
  // Accelerator tables loaded from resources belong to the layer's tables,
  // which a reset empties: forget them so the next load makes them again.
  for (auto& [v, m] : Registry().modules) m->accelerators.clear();
}

std::shared_ptr<const Image> ImageOfIcon(HICON icon) {
  Icon* i = L().icons.Find(icon);
  // Null when the icon handle is unknown.
  return i ? i->image : nullptr;
}

// Reads the header "width height colours chars-per-pixel", then one line per colour, then one row
// per pixel line. Any malformed part returns an empty Image. Up to 4 characters per pixel fit into
// a 32-bit key.
Image ImageFromXpm(const char* const* xpm) {
  Image bad;
  if (!xpm || !xpm[0]) return bad;
  int width = 0, height = 0, colours = 0, cpp = 0;
  if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &cpp) != 4) return bad;
  if (width <= 0 || height <= 0 || colours <= 0 || cpp <= 0 || cpp > 4) return bad;
  // A pixel's key is its cpp characters packed into one word; the table is
  // small (a few colours), and runs of one colour are common.
  struct Colour {
    std::uint32_t key;
    std::uint32_t rgb;
    bool clear;
  };
  const auto keyOf = [cpp](const char* at) {
    std::uint32_t key = 0;
    // Each character takes the next 8 bits, the first in the highest used byte; with 2 characters
    // the key is (first << 8) | second.
    for (int i = 0; i < cpp; ++i) key = (key << 8) | static_cast<unsigned char>(at[i]);
    return key;
  };
  std::vector<Colour> table;
  bool anyClear = false;
  for (int i = 0; i < colours; ++i) {
    const char* line = xpm[1 + i];
    if (!line || static_cast<int>(std::strlen(line)) < cpp) return bad;
    std::istringstream rest(line + cpp);
    std::string word, value;
    Colour colour{keyOf(line), 0, false};
    bool found = false;
    // Words are skipped until "c"; its value is then read and the loop ends, so only the first "c"
    // entry counts.
    while (rest >> word) {
      if (word != "c") continue;
      rest >> value;
      // Only the "#rrggbb" form is read, as a 24-bit RGB value.
      if (value.size() == 7 && value[0] == '#') {
        colour.rgb = static_cast<std::uint32_t>(std::strtoul(value.c_str() + 1, nullptr, 16));
        found = true;
      } else if (Lower(value) == "none") {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        colour.rgb = (std::uint32_t(GetRValue(face)) << 16) | (std::uint32_t(GetGValue(face)) << 8) | GetBValue(face);
        colour.clear = true;
        anyClear = true;
        found = true;
      }
      break;
    }
    if (!found) return bad;
    // A key given twice takes its last colour.
    std::erase_if(table, [&](const Colour& c) { return c.key == colour.key; });
    table.push_back(colour);
  }
  Image img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (anyClear) img.opaque.assign(img.pixels.size(), 1);
  // The table is never empty here, since colours > 0 and each colour line either adds an entry or
  // returns.
  const Colour* last = &table.front();
  for (int y = 0; y < height; ++y) {
    const char* row = xpm[1 + colours + y];
    if (!row || static_cast<int>(std::strlen(row)) < width * cpp) return bad;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t key = keyOf(row + x * cpp);
      // The table is searched only when a pixel's key differs from the previous pixel's, so runs
      // of one colour skip the search; an unknown key fails the whole image.
      if (last->key != key) {
        last = nullptr;
        for (const Colour& c : table) {
          if (c.key == key) last = &c;
        }
        if (!last) return bad;
      }
      // Pixels are stored row by row: index y * width + x.
      const std::size_t at =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      img.pixels[at] = last->rgb;
      if (last->clear) img.opaque[at] = 0;
    }
  }
  return img;
}

}  // namespace kestrune::platform

namespace kestrune {

using namespace platform;

HACCEL LoadAcceleratorsA(HINSTANCE instance, ResourceId id) {
  Module* m = FindModule(instance);
  if (!m) return nullptr;
  const std::uint32_t key = ResourceKey(*m, id);
  auto made = m->accelerators.find(key);
  // A cached handle is reused only while the layer's accelerator table still holds it; otherwise a
  // new table is built from the entries and cached.
  if (made != m->accelerators.end() && L().accels.Find(made->second)) return made->second;
  auto it = m->acceleratorEntries.find(key);
  if (it == m->acceleratorEntries.end()) return nullptr;
  const HACCEL h = CreateAcceleratorTableA(it->second.data(), static_cast<int>(it->second.size()));
  m->accelerators[key] = h;
  return h;
}

HICON LoadIconA(HINSTANCE instance, ResourceId id) {
  Module* m = FindModule(instance);
  if (!m) return nullptr;
  auto it = m->icons.find(ResourceKey(*m, id));
  if (it == m->icons.end()) return nullptr;
  // Each call makes a new icon handle, and every such handle shares the one image.
  auto icon = std::make_unique<Icon>();
  icon->image = it->second;
  return L().icons.Add(std::move(icon));
}

HCURSOR LoadCursorA(HINSTANCE, ResourceId id) {
  // One cursor: the arrow.
  return HCURSOR(id.id ? id.id : 1u);
}

HMODULE GetModuleHandleA(LPCSTR name) {
  if (!name) {
    // A null name registers a module named "" on the first call and returns the same handle on
    // every later call.
    static HINSTANCE self = AddModule("");
    return self;
  }
  return FindByName(name);
}

LPCSTR GetCommandLineA() {
  // Read once. Arguments are NUL-separated in /proc/self/cmdline; trailing NULs are dropped and
  // inner ones become spaces, without quoting arguments that contain spaces.
  static const std::string line = [] {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!all.empty() && all.back() == '\0') all.pop_back();
    for (char& c : all)
      if (c == '\0') c = ' ';
    return all;
  }();
  return line.c_str();
}

namespace {

std::string ProgramFolder() {
  char path[4096];
  // readlink does not end the path with a NUL, so one is written at `n`; a failed read or a path
  // without '/' gives ".".
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string p(path);
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name || !*name) return nullptr;
  std::string n(name);
  void* lib = nullptr;
  std::string registered = n;
  // A name ending in ".dll" in any case becomes lib<base>.so: "Foo.dll" is tried as <program
  // folder>/libFoo.so, then as libFoo.so through the loader's search path. Other names go to
  // dlopen unchanged.
  if (n.size() > 4 && Lower(n.substr(n.size() - 4)) == ".dll") {
    const std::string base = n.substr(0, n.size() - 4);
    lib = dlopen((ProgramFolder() + "/lib" + base + ".so").c_str(), RTLD_NOW);
    if (!lib) lib = dlopen(("lib" + base + ".so").c_str(), RTLD_NOW);
  } else {
    lib = dlopen(n.c_str(), RTLD_NOW);
  }
  if (!lib) return nullptr;
  // The module is registered under the name as given; an existing module of that name is reused
  // and gets the new library.
  HINSTANCE h = FindByName(registered);
  if (!h) h = AddModule(registered);
  FindModule(h)->library = lib;
  return h;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  Module* m = FindModule(module);
  if (!m || !m->library || !name) return nullptr;
  void* symbol = dlsym(m->library, name);
  FARPROC f = nullptr;
  static_assert(sizeof f == sizeof symbol);
  // The symbol is copied bytewise into the function pointer, since the language does not define a
  // direct cast from void* to a function pointer.
  std::memcpy(&f, &symbol, sizeof f);
  return f;
}

BOOL FreeLibrary(HMODULE module) {
  Module* m = FindModule(module);
  // FALSE when no library is loaded; the module itself stays registered.
  if (!m || !m->library) return FALSE;
  dlclose(m->library);
  m->library = nullptr;
  return TRUE;
}

void ExitProcess(UINT code) {
  // All C streams are flushed before exiting with `code`.
  std::fflush(nullptr);
  std::exit(static_cast<int>(code));
}

}  // namespace kestrune
