// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/common/load_notes.h"

#include <vector>

#include "base/stop.h"

namespace dorvane::apps {

namespace {

std::string noteLine(const std::string& path, const formats::LoadNote& note) {
  using Kind = formats::LoadNote::Kind;
  switch (note.kind) {
    case Kind::Signature: return note.what + " signature found.\n";
    case Kind::Read: return note.what + " read.\n";
    case Kind::Short:
      return path + ": " + note.what + " holds " + std::to_string(note.held) +
             " bytes where its header announces " + std::to_string(note.announced) +
             "; loading what there is\n";
    case Kind::Checksum:
      return path + ": " + note.what + " fails its checksum; loading it anyway\n";
    case Kind::Guessed:
      return "";  // a listing of it is as good as any; a failure tells it
  }
  return "";
}

void write(FILE* errors, const std::string& text) {
  fwrite(text.data(), 1, text.size(), errors);
}

// The notes come first, as they were found before the failure.
[[noreturn]] void stopLoading(const formats::LoadFailure& failure, FILE* errors) {
  write(errors, noteLines(failure.subject, failure.notes));
  base::stopRun(1, failureLine(failure));
}

}  // namespace

std::string noteLines(const std::string& path, const formats::LoadNotes& notes) {
  std::string lines;
  for (const formats::LoadNote& note : notes)
    lines += noteLine(path, note);
  return lines;
}

std::string noteLines(const std::string& path, const formats::LoadedImage& image) {
  std::string lines = noteLines(path, image.notes);
  const std::vector<formats::ProgramEntry>& programs = image.programs;
  if (programs.size() < 2)
    return lines;
  const std::string count = std::to_string(programs.size());
  for (const formats::ProgramEntry& program : programs)
    if (program.number == image.program)
      lines += "Program " + std::to_string(program.number) + " of " + count +
               " read: " + quotedName(program) + ".\n";
  for (const formats::ProgramEntry& program : programs)
    if (program.number != image.program) {
      const std::string number = std::to_string(program.number);
      lines += "Program " + number + ": " + quotedName(program) +
               " (read it with --program " + number +
               " of dorvane-play or dorvane-export).\n";
    }
  return lines;
}

std::string failureLine(const formats::LoadFailure& failure) {
  if (failure.subject.empty())
    return failure.reason + "\n";
  return failure.subject + ": " + failure.reason + "\n";
}

formats::LoadedImage loadProgram(const formats::InputFile& file,
                                 const formats::LoadChoice& choice, FILE* errors) {
  try {
    formats::LoadedImage image = formats::loadImage(file, choice);
    write(errors, noteLines(file.path, image));
    return image;
  } catch (const formats::LoadFailure& failure) {
    stopLoading(failure, errors);
  }
}

formats::LoadedImage loadProgram(const std::string& path,
                                 const formats::LoadChoice& choice, FILE* errors) {
  formats::InputFile file;
  try {
    file = formats::readInputFile(path);
  } catch (const formats::LoadFailure& failure) {
    stopLoading(failure, errors);
  }
  return loadProgram(file, choice, errors);
}

}  // namespace dorvane::apps
