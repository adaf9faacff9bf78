// kestrune-keys: runs the calculator without a display, feeds it the actions
// given as arguments and prints what it shows (tools/kestrune-keys/driver.h).
//
//   kestrune-keys 2 x^N 1 0 =        ->  display: 1024 ...
#include <cstdio>
#include <string>
#include <vector>

#include "tools/kestrune-keys/driver.h"

int main(int argc, char** argv) {
  std::vector<std::string> actions(argv + 1, argv + argc);
  const kestrune::keys::Outcome outcome = kestrune::keys::RunActions(actions);
  std::fputs(outcome.error.c_str(), stderr);
  for (const std::string& line : outcome.lines) std::printf("%s\n", line.c_str());
  return outcome.exitCode;
}
