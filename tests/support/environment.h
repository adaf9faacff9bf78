// Settings of the long runs by hand, read from the environment.
#pragma once

#include <cstdlib>

namespace kestrune::testsupport {

// The whole number in the variable `name`, or `fallback` when it is unset or
// empty.
inline int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

}  // namespace kestrune::testsupport
