// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_game.h"

#include "base/memory.h"
#include "base/stop.h"
#include "quill/detect.h"
#include "quill/header.h"

namespace dorvane::exports {

// Matching is exact and case-sensitive against the names in the layout traits. An unknown word
// returns false with `choice` left as it was, so an earlier setting survives.
bool parseLayoutChoice(const std::string& word, LayoutChoice& choice) {
  if (word == "auto") {
    choice.forced.reset();
    return true;
  }
  for (quill::Layout layout : {quill::Layout::Early, quill::Layout::Later, quill::Layout::C64}) {
    if (word == traitsOf(layout).name) {
      choice.forced = layout;
      return true;
    }
  }
  return false;
}

GameVerdict examineImage(const formats::LoadedImage& image, const LayoutChoice& choice,
                         bool check) {
  GameVerdict verdict;
  std::optional<uint16_t> header;
  quill::Layout layout;
  if (choice.forced) {
    layout = *choice.forced;
    // A forced layout skips detection, so only the header is looked for here; it may come back
    // empty, which the test below the branches turns into a reason.
    header = quill::locateDatabase(image.machine, image.memory);
  } else {
    const quill::LayoutVerdict detected = quill::detectLayout(image);
    header = detected.header;
    // Leaves before the header test, so that the detection's own reason is the one reported.
    if (!detected.layout) {
      verdict.reason = detected.reason;
      verdict.ambiguous = detected.bothFit;
      return verdict;
    }
    layout = *detected.layout;
  }
  if (!header) {
    verdict.reason = "the image holds no Quill database (no signature)";
    return verdict;
  }
  try {
    verdict.game = quill::openGame(image, layout, *header);
    // Detection checks a Spectrum database; off the Spectrum the machine
    // alone names the layout, and nothing has looked at the bytes yet.
    const bool checked = !choice.forced && image.machine == formats::Machine::Spectrum;
    // With `check` set, a Spectrum image under "auto" skips this test, while the same image with
    // "early" forced goes through it.
    if (check && !checked) {
      if (std::optional<std::string> problem = quill::inconsistency(*verdict.game)) {
        verdict.game.reset();
        verdict.reason = "the database does not fit the " +
                         std::string(traitsOf(layout).name) + " layout: " + *problem;
      }
    }
  } catch (const base::InvalidAddress& fault) {
    // The fault may come from the consistency check, after the game was already stored; without
    // the reset a caller would take it as good.
    verdict.game.reset();
    verdict.reason = "its header reads address " + base::hexAddress(fault.address) +
                     ", outside memory";
  }
  return verdict;
}

quill::Game openExportGame(const formats::LoadedImage& image, const std::string& path,
                    const LayoutChoice& choice) {
  // No check is asked for, so a forced layout that fits badly can still open, and its bad reads
  // surface later, during the export.
  GameVerdict verdict = examineImage(image, choice, false);
  if (!verdict.game)
    base::stopRun(1, path + ": " + verdict.reason +
                   (verdict.ambiguous ? "; choose one with --layout" : "") + "\n");
  // Moved out of the local verdict; the test above guarantees that there is a game.
  return std::move(*verdict.game);
}

std::string outsideMemoryReport(const std::string& path, const quill::Game& game,
                                uint16_t address) {
  return path + ": the database reads address " + base::hexAddress(address) +
         ", outside the image, in the " + game.layoutTraits().name + " layout\n";
}

}  // namespace dorvane::exports
