// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/common/game_report.h"

namespace dorvane::apps {

// The number is the image's own `program`, not a position in the list; with one program or none
// the path stands alone.
std::string placeOf(const formats::LoadedImage& image, const std::string& path) {
  if (image.programs.size() > 1)
    return "program " + std::to_string(image.program) + " of " + path;
  return path;
}

std::string gameFaultReport(const quill::GameVerdict& verdict, const std::string& place) {
  switch (verdict.fault) {
    // This case dereferences `verdict.layout`, so a verdict with this fault must carry one. The
    // layout in brackets is worked out from the machine and the refused layout together.
    case quill::GameFault::ForeignLayout:
      return place + ": --layout " + traitsOf(*verdict.layout).name +
             " does not fit a game of the " + traitsOf(verdict.machine).name +
             " (its layout is " +
             traitsOf(quill::nativeLayout(verdict.machine, *verdict.layout)).name + ")";
    case quill::GameFault::Undetected:
      return place + ": cannot tell the layout: " + verdict.reason +
             "; choose one with --layout";
    // Any other fault is worded by `describe`, with only the place added here.
    default: return place + ": " + describe(verdict);
  }
}

}  // namespace dorvane::apps
