// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/dorvane/faults.h"

#include <cstdio>

namespace dorvane::apps::lister {

// Words the two reports that end a run when no game can be read from the input. Both only build
// text; printing it and stopping are left to the caller. noDatabaseReport chooses its wording from
// the notes, the format and the memory contents, tested in that order of precedence.
std::string invalidAddressReport(formats::Machine machine,
                                 const quill::OutsideRead& read) {
  char text[48];
  // Four digits at least, padded with zeros: 0x5c prints as "005c". The line then takes 33
  // characters and its terminator, within the 48.
  snprintf(text, sizeof text, "\nInvalid address %4.4x requested. ", read.address);
  std::string report = text;
  if (machine == formats::Machine::Spectrum && read.layout == quill::Layout::Early)
    report += "Try including the -L option.\n";
  else if (machine == formats::Machine::Spectrum && read.layout == quill::Layout::Later)
    report += "Try omitting the -L option.\n";
  else
    report += "Probably not a Quilled game.\n";
  return report;
}

namespace {

bool allZeros(const base::MemoryImage& memory) {
  for (uint16_t i = 0; i < memory.length; ++i)
    if (memory.bytes[i] != 0)
      return false;
  return true;
}

bool noted(const formats::LoadedImage& image, formats::LoadNote::Kind kind) {
  for (const formats::LoadNote& note : image.notes)
    if (note.kind == kind)
      return true;
  return false;
}

}  // namespace

std::string noDatabaseReport(const std::string& inputPath, const std::string& programName,
                             const formats::LoadedImage& image) {
  // Serves as both the words to append and a flag: empty means that some byte is not zero.
  const std::string zeros = allZeros(image.memory) ? ": its memory is all zeros" : "";
  // Tested before the format, because a guessed file was itself read as a .SNA and would otherwise
  // get the wording for a real one.
  if (noted(image, formats::LoadNote::Kind::Guessed))
    return inputPath + ": not a snapshot, tape or disk image (read as a 48K .SNA, " +
           (zeros.empty() ? "it holds no Quill database" : "its memory is all zeros") +
           ")\n";
  // A .SNA of nothing but zeros skips this wording and falls through to the last line, which
  // states the zeros.
  if (image.format == "SNA snapshot" && zeros.empty())
    return inputPath +
           " does not seem to be a valid Quill .SNA file. If you\n"
           "know it is, you have found a bug in " +
           programName + ".\n";
  // image.program counts from 1, hence the - 1: program 2 is programs[1].
  const std::string what =
      image.programs.size() > 1
          ? "program " + std::to_string(image.program) + " of the " + image.format +
                ", " + formats::quotedName(image.programs[image.program - 1]) + ","
          : "the " + image.format;
  return inputPath + ": " + what + " holds no Quill database" + zeros + "\n";
}

}  // namespace dorvane::apps::lister
