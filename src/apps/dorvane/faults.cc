// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/dorvane/faults.h"

#include <cstdio>

namespace dorvane::apps::lister {

std::string invalidAddressReport(formats::Machine machine,
                                 const quill::OutsideRead& read) {
  char text[48];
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

std::string noDatabaseReport(const std::string& inputPath,
                             const std::string& programName) {
  return inputPath +
         " does not seem to be a valid Quill .SNA file. If you\n"
         "know it is, you have found a bug in " +
         programName + ".\n";
}

}  // namespace dorvane::apps::lister
