// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/common/load_notes.h"

#include <vector>

#include "apps/common/program.h"
#include "base/stop.h"

namespace dorvane::apps {

namespace {

// The progress lines are the same for every program; a warning is the
// speaker's, as its failures are.
std::string noteLine(const std::string& path, const formats::LoadNote& note,
                     const std::string& speaker) {
  using Kind = formats::LoadNote::Kind;
  // Each text ends its own line, so callers can join the results as they are. Only the warnings go
  // through `spokenBy`; the progress lines name neither speaker nor path.
  switch (note.kind) {
    case Kind::Signature: return note.what + " signature found.\n";
    case Kind::Read: return note.what + " read.\n";
    case Kind::Short:
      return spokenBy(speaker,
                      path + ": " + note.what + " holds " + std::to_string(note.held) +
                          " bytes where its header announces " +
                          std::to_string(note.announced) + "; loading what there is\n");
    case Kind::Checksum:
      return spokenBy(
          speaker, path + ": " + note.what + " fails its checksum; loading it anyway\n");
    case Kind::Guessed:
      return "";  // a listing of it is as good as any; a failure tells it
  }
  return "";
}

// Written by length and not as a format, so a percent sign in a file name comes out as it stands.
void write(FILE* errors, const std::string& text) {
  fwrite(text.data(), 1, text.size(), errors);
}

// The notes come first, as they were found before the failure.
[[noreturn]] void stopLoading(const formats::LoadFailure& failure, FILE* errors,
                              const std::string& speaker) {
  // A failure carries the notes gathered before it, and its subject takes the place of the path in
  // them. The failure line itself is not written here but handed to `stopRun` with the code 1.
  write(errors, noteLines(failure.subject, failure.notes, speaker));
  base::stopRun(1, failureLine(failure));
}

}  // namespace

std::string noteLines(const std::string& path, const formats::LoadNotes& notes,
                      const std::string& speaker) {
  std::string lines;
  for (const formats::LoadNote& note : notes)
    lines += noteLine(path, note, speaker);
  return lines;
}

// Adds to the image's notes which program was loaded and which others could be. Two passes put the
// loaded one first wherever it stands in the list: with number 2 of three loaded, the lines tell
// of 2, then 1, then 3. A file of fewer than two programs gets its notes alone.
std::string noteLines(const std::string& path, const formats::LoadedImage& image,
                      const std::string& speaker) {
  std::string lines = noteLines(path, image.notes, speaker);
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

// Without a subject the separator is left out too, or the line would open with a colon.
std::string failureLine(const formats::LoadFailure& failure) {
  if (failure.subject.empty())
    return failure.reason + "\n";
  return failure.subject + ": " + failure.reason + "\n";
}

namespace {

// Returned as made, not copied: an image is 42K.
formats::LoadedImage loadOrStop(const formats::InputFile& file,
                                const formats::LoadChoice& choice, FILE* errors,
                                const std::string& speaker) {
  // Only a `LoadFailure` becomes a stop here; any other exception passes on to the caller. The
  // catch needs no return because `stopLoading` never comes back.
  try {
    return formats::loadImage(file, choice);
  } catch (const formats::LoadFailure& failure) {
    stopLoading(failure, errors, speaker);
  }
}

}  // namespace

// The notes are written once on either path: here after a load that succeeded, or by `stopLoading`
// from the failure when it did not.
formats::LoadedImage loadProgram(const formats::InputFile& file,
                                 const formats::LoadChoice& choice, FILE* errors,
                                 const std::string& speaker) {
  formats::LoadedImage image = loadOrStop(file, choice, errors, speaker);
  write(errors, noteLines(file.path, image, speaker));
  return image;
}

formats::LoadedImage loadProgram(const std::string& path,
                                 const formats::LoadChoice& choice, FILE* errors,
                                 const std::string& speaker) {
  // Declared outside the try block because the load below still needs it. A file that cannot be
  // read ends the run just as one that cannot be loaded does, and the other overload does the
  // rest.
  formats::InputFile file;
  try {
    file = formats::readInputFile(path);
  } catch (const formats::LoadFailure& failure) {
    stopLoading(failure, errors, speaker);
  }
  return loadProgram(file, choice, errors, speaker);
}

}  // namespace dorvane::apps
