// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/programs.h"

#include <utility>

#include "base/stop.h"

namespace dorvane::formats {

std::vector<ProgramEntry> singleProgram() {
  return {ProgramEntry{1, ""}};
}

std::string quotedName(const ProgramEntry& program) {
  return program.name.empty() ? "(no name)" : "\"" + program.name + "\"";
}

void checkChoice(const std::string& path, const std::string& holder,
                 const std::vector<ProgramEntry>& programs,
                 const LoadChoice& choice) {
  const int count = static_cast<int>(programs.size());
  if (choice.program >= 1 && choice.program <= count)
    return;
  std::string message = path + ": there is no program " +
                        std::to_string(choice.program) + "; " + holder +
                        " holds " +
                        (count == 1 ? std::string("one:\n")
                                    : std::to_string(count) + ":\n");
  for (const ProgramEntry& program : programs)
    message += "  program " + std::to_string(program.number) + ": " +
               quotedName(program) + "\n";
  base::stopRun(1, message);
}

void notePrograms(FILE* notes, const std::vector<ProgramEntry>& programs,
                  int chosen) {
  if (programs.size() < 2)
    return;
  for (const ProgramEntry& program : programs)
    if (program.number == chosen)
      fprintf(notes, "Program %d of %zu read: %s.\n", program.number,
              programs.size(), quotedName(program).c_str());
  for (const ProgramEntry& program : programs)
    if (program.number != chosen)
      fprintf(notes,
              "Program %d: %s (read it with --program %d of dorvane-play or "
              "dorvane-export).\n",
              program.number, quotedName(program).c_str(), program.number);
}

LoadedImage programImage(Machine machine, const uint8_t* memory,
                         std::string format,
                         std::vector<ProgramEntry> programs, int chosen) {
  LoadedImage loaded = imageFromMemory(machine, memory, std::move(format));
  loaded.programs = std::move(programs);
  loaded.program = chosen;
  return loaded;
}

void visitEachProgram(const std::vector<ProgramEntry>& programs, Machine machine,
                      const std::string& format,
                      const std::function<LoadedImage(int number)>& load,
                      const ProgramVisit& visit) {
  for (const ProgramEntry& entry : programs) {
    ProgramLoad program;
    program.number = entry.number;
    program.machine = machine;
    program.format = format;
    try {
      program.image = load(entry.number);
    } catch (const base::RunStop& stop) {
      if (programs.size() == 1)
        throw;
      program.stop = stop;
    }
    visit(program);
  }
}

}  // namespace dorvane::formats
