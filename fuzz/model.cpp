// Fuzz target: the whole calculator against its reference model
// (tests/support/model.h). Bytes are decoded into the actions the model
// states -- keypad keys, Back Space, CE, C, Deg, Rad, Arc, Floating Point, the
// four bases and pastes -- fed to the headless calculator one at a time; after
// each, the display, the operator and memory indicators and the panel's four
// lines must be what the model shows. A disagreement prints the actions up to
// it, as kestrune-keys arguments, and aborts.
//
// Decoding, one action per byte, the byte taken modulo 60 (a byte that is
// missing reads as 0):
//   0-44     a keypad key (row * 9 + column); left out where the model does
//            not state the result: a digit 8 or 9 in base 8 and pi in bases 2
//            and 8 (as the model's differential test leaves them out)
//   45-55    BS, CE, C, Deg, Rad, Arc, Float, Dec, Hex, Oct, Bin
//   56-59    a paste: the next byte n, then n % 41 characters, each byte
//            picking one of "0123456789abcdefABCDEF01.-* x", put on the
//            clipboard and pasted with the Paste menu item
// The model stops being compared once it meets a known fault of the
// calculator (Calculator::KnownFault).
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/core.h"
#include "resources/resources.h"
#include "tests/support/model.h"
#include "tests/support/model_lines.h"
#include "tools/actions/actions.h"

namespace {

namespace actions = kestrune::actions;
namespace model = kestrune::model;

constexpr std::size_t kMostActions = 64;

const char* const kControls[] = {"BS", "CE", "C", "Deg", "Rad", "Arc", "Float", "Dec", "Hex", "Oct", "Bin"};
const unsigned kBaseOfControl[] = {0, 0, 0, 0, 0, 0, 0, 10, 16, 8, 2};
const char kPasted[] = "0123456789abcdefABCDEF01.-* x";

std::vector<std::string> Decode(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names;
  std::size_t at = 0;
  const auto byte = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  unsigned base = 10;
  while (at < size && names.size() < kMostActions) {
    const int op = byte() % 60;
    if (op < 45) {
      const std::string name =
          actions::Name(actions::KeypadKey{static_cast<std::size_t>(op / 9), static_cast<std::size_t>(op % 9)});
      if (base == 8 && (name == "8" || name == "9")) continue;
      if (name == "pi" && (base == 2 || base == 8)) continue;
      names.push_back(name);
    } else if (op < 56) {
      names.push_back(kControls[op - 45]);
      if (kBaseOfControl[op - 45] != 0) base = kBaseOfControl[op - 45];
    } else {
      std::string text;
      const int length = byte() % 41;
      for (int i = 0; i < length; ++i) text += kPasted[byte() % (sizeof kPasted - 1)];
      names.push_back("clip:" + text);
      names.push_back("Paste");
    }
  }
  return names;
}

[[noreturn]] void Disagree(const std::vector<std::string>& names, std::size_t done, const std::string& what) {
  std::fprintf(stderr, "\n*** the calculator and the model disagree after action %zu:\n%s", done, what.c_str());
  std::fprintf(stderr, "*** actions (kestrune-keys arguments):\n ");
  for (std::size_t i = 0; i < done; ++i) std::fprintf(stderr, " '%s'", names[i].c_str());
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> names = Decode(data, size);
  std::vector<actions::Action> list;
  for (const std::string& name : names) list.push_back(*actions::Parse(name));

  // The calculator and the model each keep their own float environment (the
  // calculator leaves the x87 unit's rounding as its keys set it); each input
  // starts both from the default one, as a process does.
  std::fesetenv(FE_DFL_ENV);
  std::fenv_t modelEnvironment;
  std::fegetenv(&modelEnvironment);
  model::Calculator reference;
  bool compared = true;
  actions::Run(list, [&](std::size_t done) {
    if (done == 0 || !compared) return;
    std::fenv_t calculatorEnvironment;
    std::fegetenv(&calculatorEnvironment);
    std::fesetenv(&modelEnvironment);
    if (!reference.Press(names[done - 1])) Disagree(names, done, "    the model does not know the action\n");
    std::fegetenv(&modelEnvironment);
    std::fesetenv(&calculatorEnvironment);
    if (!reference.KnownFault().empty()) {
      compared = false;
      return;
    }
    const std::string differences =
        model::Differences(model::CalculatorLines(actions::ShownLines()), model::ModelLines(reference.Show()));
    if (!differences.empty()) Disagree(names, done, differences);
  });
  actions::PutBackOpenedCalculator();  // what the run made is freed within it
  std::fesetenv(FE_DFL_ENV);
  return 0;
}
