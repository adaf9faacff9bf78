// libKestrune.so: the calculator as a shared library that runs while it loads.
//
// The library entry (library_entry.cpp, an ELF constructor) calls AttachCalculator
// below. This file is the library's first object on the link line, so everything
// the calculator needs is pulled in, and its static data initialised, before the
// entry, which the build links last (see CMakeLists.txt).
#include <cstdio>
#include <cstdlib>

#include "platform/fltk/fltk_backend.h"
#include "platform/win.h"
#include "resources/resources.h"
#include "window/library.h"
#include "window/window.h"

// The library's one export: takes nothing, does nothing. Nothing calls it; a
// program that loads the library may look it up.
extern "C" __attribute__((visibility("default"))) void Calc() {}

namespace kestrune {

void AttachCalculator() {
  // The module and its resources are compiled into the library and registered
  // under the module's own name, so they are found whatever the library's file
  // is called.
  RegisterCalculatorResources();
  Wnd.ModuleInstance = GetModuleHandleA(kModuleName);
  if (!fltk::InstallFltkBackend()) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "Kestrune: cannot open the X display%s%s%s\n", display ? " \"" : "",
                 display ? display : " ($DISPLAY is not set)", display ? "\"" : "");
    std::exit(1);
  }
  InitCommonControls();
  RunCalculator(Wnd.ModuleInstance, HINSTANCE{}, GetCommandLineA(), SW_SHOWNORMAL);
  // The window system's leave-taking: the clipboard's text handed to a
  // clipboard manager, when one runs.
  platform::InstallBackend(nullptr);
}

}  // namespace kestrune
