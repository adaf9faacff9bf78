// Resources of a module: menus, accelerator tables, dialog templates, bitmaps
// and icons, registered by the program (from data a person can read) and
// found again by GetModuleHandleA, LoadMenuA, LoadAcceleratorsA,
// DialogBoxParamA, CreateToolbarEx and LoadIconA.
//
//   HINSTANCE m = platform::RegisterModule("Kestrune.DLL");
//   platform::AddMenuResource(m, 102, {{"&Close", 6003}, {"&Edit", 0, {{"&Cut\tCtrl+x", 6004}}}});
//   platform::AddBitmapResource(m, 301, platform::ImageFromXpm(row1_xpm));
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/win.h"

namespace kestrune::platform {

// The module of that name (compared without case), made on first use. Its
// resources live as long as the program.
HINSTANCE RegisterModule(const char* name);

// A menu item: a command (`id`), a popup (`popup` not empty) or, with an
// empty text and no id, a separator. `flags` may add MF_GRAYED or MF_CHECKED.
struct MenuItemTemplate {
  std::string text;
  UINT id = 0;
  std::vector<MenuItemTemplate> popup;
  UINT flags = 0;
};
using MenuTemplate = std::vector<MenuItemTemplate>;

// Each LoadMenuA of the id makes a new menu bar from the template.
void AddMenuResource(HINSTANCE module, ResourceId id, MenuTemplate items);
// Each LoadAcceleratorsA of the id gives the same table.
void AddAcceleratorResource(HINSTANCE module, ResourceId id, std::vector<ACCEL> entries);
void AddDialogResource(HINSTANCE module, ResourceId id, DialogTemplate dialog);
void AddBitmapResource(HINSTANCE module, ResourceId id, Image image);
void AddIconResource(HINSTANCE module, ResourceId id, Image image);

// The bitmap registered under (module, id), or null.
std::shared_ptr<const Image> FindBitmapResource(HINSTANCE module, ResourceId id);

// Reads an image in XPM form, the strings of an XPM file's array: a header
// "width height colours chars-per-pixel", the colour lines ("X c #RRGGBB" or
// "X c None", which reads as the toolbar face colour), then the pixel rows.
// Returns an empty image if the text is malformed.
Image ImageFromXpm(const char* const* xpm);

}  // namespace kestrune::platform
