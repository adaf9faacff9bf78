// launcher: the program a user starts. Loading libKestrune.so runs the
// calculator, so dlopen returns only once its window has been closed; the
// launcher then looks the export Calc up (without calling it), frees the
// library and exits with status 0.
//
// The library is looked up by its bare file name; the program's run path is
// its own folder ($ORIGIN), so the library beside it is the one found.
//
// Exit status: 0 when the calculator ran and was closed; 1 when the library
// could not be loaded (the loader's message on standard error). The library
// itself ends the process with status 1 when no display can be opened.
#include <dlfcn.h>

#include <cstdio>

int main() {
  void* library = dlopen("libKestrune.so", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "launcher: %s\n", dlerror());
    return 1;
  }
  (void)dlsym(library, "Calc");
  dlclose(library);
  return 0;
}
