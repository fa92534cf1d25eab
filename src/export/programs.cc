#include "export/programs.h"

#include <string>

#include "base/stop.h"

LoadedImage loadProgram(const InputFile& file, int number, FILE* notes) {
  if (number != 1)
    stopRun(1, file.path + ": there is no program " + std::to_string(number) +
                   ": every file is read as one program, number 1\n");
  return loadImage(file, notes);
}

void forEachProgram(const InputFile& file, FILE* notes,
                    const std::function<void(int, const LoadedImage&)>& visit) {
  visit(1, loadImage(file, notes));
}
