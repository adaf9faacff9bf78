// load-library PATH: loads the shared library at PATH as the launcher loads
// its own (dlopen, the lookup of Calc, dlclose), for loading the calculator's
// library under another file name; and calls Calc, which must do nothing.
// Exit status 0, or 1 with the loader's message.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: load-library PATH\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "load-library: %s\n", dlerror());
    return 1;
  }
  auto* calc = reinterpret_cast<void (*)()>(dlsym(library, "Calc"));
  if (calc == nullptr) {
    std::fprintf(stderr, "load-library: no Calc in %s\n", argv[1]);
    dlclose(library);
    return 1;
  }
  calc();
  dlclose(library);
  return 0;
}
