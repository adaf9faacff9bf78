// The entry routine of libKestrune.so: an ELF constructor in the part of a
// process-attach notification. Loading the library runs the calculator on the
// loading thread; dlopen returns once the window has been closed.
//
// The loader runs a library's initialisers in the order of its DT_INIT_ARRAY,
// and this one does not return while the calculator runs, so it must be the
// last: any initialiser after it would make its static data only after the
// calculator had used it. The build links this file's archive last for that;
// the entry checks it and stops the process with a message if it is not so.
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>

#include "window/library.h"

namespace {

// True when `self` is the last entry of the library's DT_INIT_ARRAY, read as
// the loader reads it: at the library's load address plus the array's address.
bool IsLastInitialiser(void (*self)()) {
  Dl_info info{};
  link_map* map = nullptr;
  if (dladdr1(reinterpret_cast<void*>(self), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
      map == nullptr) {
    return false;
  }
  ElfW(Addr) array = 0;
  ElfW(Xword) size = 0;
  for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
    if (d->d_tag == DT_INIT_ARRAY) array = d->d_un.d_ptr;
    if (d->d_tag == DT_INIT_ARRAYSZ) size = d->d_un.d_val;
  }
  if (array == 0 || size < sizeof self) return false;
  const auto* entries = reinterpret_cast<void (*const*)()>(map->l_addr + array);
  return entries[size / sizeof self - 1] == self;
}

__attribute__((constructor)) void DllEntry() {
  if (!IsLastInitialiser(&DllEntry)) {
    std::fputs("Kestrune: the library was linked with its entry before other initialisers\n", stderr);
    std::abort();
  }
  kestrune::AttachCalculator();
}

}  // namespace
