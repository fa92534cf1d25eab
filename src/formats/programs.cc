// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/programs.h"

namespace dorvane::formats {

// Gives a snapshot its one-entry program list, and turns a choice outside a file's programs into a
// failure listing them.
std::vector<ProgramEntry> singleProgram() {
  return {ProgramEntry{1, ""}};
}

std::string quotedName(const ProgramEntry& program) {
  return program.name.empty() ? "(no name)" : "\"" + program.name + "\"";
}

void checkChoice(const std::string& path, const std::string& holder,
                 const std::vector<ProgramEntry>& programs, const LoadChoice& choice) {
  const int count = static_cast<int>(programs.size());
  // Choices count from 1: of three programs, 0 and 4 both fail, and an empty list refuses every
  // choice.
  if (choice.program >= 1 && choice.program <= count)
    return;
  std::string reason = "there is no program " + std::to_string(choice.program) + "; " +
                       holder + " holds " +
                       (count == 1 ? std::string("one:") : std::to_string(count) + ":");
  // The newline leads each entry, so the reason ends without one, as LoadFailure requires.
  for (const ProgramEntry& program : programs)
    reason +=
        "\n  program " + std::to_string(program.number) + ": " + quotedName(program);
  failLoading(path, std::move(reason));
}

}  // namespace dorvane::formats
