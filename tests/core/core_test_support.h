// Runs the calculator through the key driver, in-process, on the headless
// backend: every action takes the road a user's action takes (a keypad key is
// a click on its toolbar button, WM_COMMAND to KeypadProc; a typed key goes
// through the message loop, the accelerators and DisplayEditProc).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/state.h"
#include "tools/kestrune-keys/driver.h"

namespace kestrune::coretest {

inline const std::string kOutOfRange = kOutOfRangeText;

// What the calculator shows after the actions.
struct Shown {
  std::map<std::string, std::string> line;  // "display" -> its text, ...
  std::vector<std::string> messages;        // "TITLE | TEXT", in order

  const std::string& operator[](const std::string& key) const {
    static const std::string missing = "<no such line>";
    auto it = line.find(key);
    return it == line.end() ? missing : it->second;
  }
};

inline std::vector<std::string> Split(const std::string& actions) {
  std::vector<std::string> out;
  std::istringstream in(actions);
  for (std::string a; in >> a;) out.push_back(a);
  return out;
}

// `actions`: blank-separated, as on the key driver's command line.
inline Shown RunKeys(const std::string& actions) {
  const keys::Outcome outcome = keys::RunActions(Split(actions));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.error;
  Shown shown;
  for (const std::string& l : outcome.lines) {
    const auto colon = l.find(": ");
    std::string key = l.substr(0, colon == std::string::npos ? l.size() : colon);
    std::string value = colon == std::string::npos ? "" : l.substr(colon + 2);
    if (key == "message") {
      shown.messages.push_back(value);
    } else if (!shown.line.count(key)) {
      shown.line.emplace(std::move(key), std::move(value));
    }
  }
  return shown;
}

// One row of a table: actions in, the lines named in `expect` out.
struct Row {
  const char* name;
  const char* actions;
  std::vector<std::pair<std::string, std::string>> expect;
};

inline std::string RowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

class Table : public ::testing::TestWithParam<Row> {};

inline void CheckRow(const Row& row) {
  const Shown shown = RunKeys(row.actions);
  for (const auto& [key, value] : row.expect) {
    if (key == "message") {
      EXPECT_EQ(shown.messages.size(), 1u) << row.actions;
      if (!shown.messages.empty()) {
        EXPECT_EQ(shown.messages.front(), value) << row.actions;
      }
    } else {
      EXPECT_EQ(shown[key], value) << key << " after: " << row.actions;
    }
  }
}

// A float shown in the display, read back.
inline long double ShownNumber(const std::string& text) { return std::stold(text); }

}  // namespace kestrune::coretest
