// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/programs.h"

#include <vector>

LoadedImage loadProgram(const InputFile& file, int number, FILE* notes) {
  return loadImage(file, notes, LoadChoice{.program = number});
}

void forEachProgram(const InputFile& file, FILE* notes,
                    const std::function<void(const ProgramLoad&)>& visit) {
  // The first program names the others, so most files are read once.
  // Only when it cannot be loaded is the file asked what it holds: a tape
  // whose first program loads no CODE may still hold games behind it.
  ProgramLoad first;
  std::vector<ProgramEntry> programs;
  try {
    first.image = loadProgram(file, 1, notes);
    first.machine = first.image->machine;
    first.format = first.image->format;
    programs = first.image->programs;
  } catch (const RunStop& stop) {
    const Catalogue catalogue = catalogueOf(file);
    if (catalogue.programs.size() < 2)
      throw;
    first.machine = catalogue.machine;
    first.format = catalogue.format;
    first.stop = stop;
    programs = catalogue.programs;
  }
  visit(first);
  for (size_t i = 1; i < programs.size(); ++i) {
    ProgramLoad next;
    next.number = programs[i].number;
    next.machine = first.machine;
    next.format = first.format;
    try {
      next.image = loadProgram(file, next.number, notes);
    } catch (const RunStop& stop) {
      next.stop = stop;
    }
    visit(next);
  }
}
