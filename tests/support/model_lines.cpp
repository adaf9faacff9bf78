/*
 * Turns the key driver's "label: text" lines and the model's Shown fields into maps keyed by the
 * seven kLabels, then lists the labels whose texts differ.
 */
#include "tests/support/model_lines.h"

namespace kestrune::model {

Lines CalculatorLines(const std::vector<std::string>& output) {
  Lines lines;
  for (const std::string& line : output) {
    // A line splits at its first ": "; other labels are dropped, and a repeated label keeps its
    // last text.
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    const std::string label = line.substr(0, colon);
    for (const char* wanted : kLabels) {
      if (label == wanted) lines[label] = line.substr(colon + 2);
    }
  }
  return lines;
}

Lines ModelLines(const Shown& s) {
  return {{"display", s.display},
          {"operator", s.operatorText},
          {"memory", s.memoryText},
          {"dec", s.dec},
          {"hex", s.hex},
          {"oct", s.oct},
          {"bin", s.bin}};
}

std::string Differences(const Lines& calculator, const Lines& model) {
  std::string out;
  for (const char* label : kLabels) {
    // at() throws std::out_of_range when a map lacks a label, so both maps must hold all seven;
    // ModelLines always does.
    const std::string& c = calculator.at(label);
    const std::string& m = model.at(label);
    if (c != m) out += "    " + std::string(label) + ": calculator \"" + c + "\", model \"" + m + "\"\n";
  }
  return out;
}

}  // namespace kestrune::model
