// The model's Shown set beside the key driver's output lines, label by label,
// for the checks that run the calculator and the model side by side.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/model.h"

namespace kestrune::model {

// The labels compared, in the order the key driver prints them.
inline constexpr const char* kLabels[] = {"display", "operator", "memory", "dec", "hex", "oct", "bin"};

// The lines to compare, by label.
using Lines = std::map<std::string, std::string>;

// The labelled lines of the key driver's output (the rest left out).
Lines CalculatorLines(const std::vector<std::string>& output);
// What the model shows, by the same labels.
Lines ModelLines(const Shown& shown);
// One line for each label whose texts differ ("    display: calculator "1",
// model "2""), empty when they agree.
std::string Differences(const Lines& calculator, const Lines& model);

}  // namespace kestrune::model
