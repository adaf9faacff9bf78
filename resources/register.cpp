/*
 * Creates the calculator's module once and fills it with every resource: the menu rebuilt as a
 * tree from the flat kMainMenu list, the accelerators, the About dialog, the five key-face bitmaps
 * and the icon, the images converted from XPM by the platform layer.
 */
#include "platform/resource.h"
#include "resources/art/art.h"
#include "resources/resources.h"

namespace kestrune {

namespace {

platform::MenuTemplate MainMenuTemplate() {
  platform::MenuTemplate bar;
  for (const MenuEntry& entry : kMainMenu) {
    if (entry.depth == 0) {
      bar.push_back({entry.text, entry.command, {}, 0});
    } else {
      // A depth-1 entry joins the popup of the latest depth-0 entry, so kMainMenu must begin at
      // depth 0: Cut, Copy and Paste land under Edit.
      bar.back().popup.push_back({entry.text, entry.command, {}, 0});
    }
  }
  return bar;
}

void AddAll(HINSTANCE module) {
  platform::AddMenuResource(module, kMenuResource, MainMenuTemplate());
  platform::AddAcceleratorResource(module, kAcceleratorResource, {std::begin(kAccelerators), std::end(kAccelerators)});
  platform::AddDialogResource(module, kAboutResource, AboutDialogTemplate());
  for (int id : KeypadBitmapIds) {
    platform::AddBitmapResource(module, id, platform::ImageFromXpm(KeyFaceXpm(id)));
  }
  platform::AddIconResource(module, kIconResource, platform::ImageFromXpm(IconXpm()));
}

}  // namespace

HINSTANCE RegisterCalculatorResources() {
  // The static local runs this registration on the first call only; later calls return the same
  // handle, and concurrent first calls wait for it.
  static const HINSTANCE module = [] {
    HINSTANCE m = platform::RegisterModule(kModuleName);
    AddAll(m);
    return m;
  }();
  return module;
}

}  // namespace kestrune
