// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/open_game.h"

#include <utility>

#include "quill/detect.h"
#include "quill/header.h"
#include "quill/read_through.h"

namespace dorvane::quill {

namespace {

void faulty(GameVerdict& verdict, GameFault fault) {
  verdict.fault = fault;
}

// The game in `layout`, and what reading it through found; a header
// outside memory is a reading that left it at once.
Reading readInLayout(const formats::LoadedImage& image, Layout layout, uint16_t header,
                     std::optional<Game>& game) {
  try {
    readGame(image, layout, header, game);
  } catch (const base::InvalidAddress& fault) {
    return {.outside = fault.address};
  }
  return readThrough(*game);
}

// A Spectrum game whose early reading leaves memory while the later one
// reads it through is a later game: listed early it would end in a read
// outside memory after pages of nonsense.  Anything else stays early, a
// reading given up included.  `game` is left the game of the layout told,
// so that it is not read again; empty when its header is outside memory.
bool laterReadsWhereEarlyLeaves(const formats::LoadedImage& image, uint16_t header,
                                std::optional<Game>& game) {
  const Reading e = readInLayout(image, Layout::Early, header, game);
  if (!e.finished || !e.outside)
    return false;
  std::optional<Game> later;
  const Reading l = readInLayout(image, Layout::Later, header, later);
  if (!l.finished || l.outside)
    return false;
  game = std::move(later);
  return true;
}

}  // namespace

Layout nativeLayout(formats::Machine machine, Layout layout) {
  return chooseLayout(machine, layout == Layout::Later);
}

namespace {

// The verdict is filled in place: it holds a game, and a game its 42K
// image, which each copy would fault in afresh.
void decide(const formats::LoadedImage& image, const LayoutChoice& choice, Check check,
            GameVerdict& verdict) {
  verdict.machine = image.machine;
  std::optional<uint16_t> header;
  // Detection checks a Spectrum database; off the Spectrum the machine
  // alone names the layout, and nothing has looked at the bytes yet.
  bool checked = false;
  if (choice.rule == LayoutChoice::Rule::Detect) {
    // Telling the layout finds the header on the way: the search is the
    // costly part, so it is not repeated.
    const LayoutVerdict detected = detectLayout(image);
    header = detected.header;
    if (!header)
      return faulty(verdict, GameFault::NoDatabase);
    if (!detected.layout) {
      verdict.reason = detected.reason;
      verdict.bothFit = detected.bothFit;
      return faulty(verdict, GameFault::Undetected);
    }
    verdict.layout = detected.layout;
    checked = image.machine == formats::Machine::Spectrum;
  } else {
    header = locateDatabase(image.machine, image.memory);
    if (!header)
      return faulty(verdict, GameFault::NoDatabase);
    if (choice.rule == LayoutChoice::Rule::Force) {
      verdict.layout = choice.layout;
      if (nativeLayout(image.machine, choice.layout) != choice.layout)
        return faulty(verdict, GameFault::ForeignLayout);
    } else {
      verdict.layout = chooseLayout(image.machine, choice.later);
      if (verdict.layout == Layout::Early &&
          image.machine == formats::Machine::Spectrum &&
          laterReadsWhereEarlyLeaves(image, *header, verdict.game)) {
        verdict.layout = Layout::Later;
        verdict.earlyLeftMemory = true;
        return;
      }
    }
  }
  try {
    if (!verdict.game)
      readGame(image, *verdict.layout, *header, verdict.game);
  } catch (const base::InvalidAddress& fault) {
    verdict.outside = OutsideRead{.address = fault.address,
                                  .layout = verdict.layout,
                                  .what = "the database header"};
    return faulty(verdict, GameFault::OutsideMemory);
  }
  if (check == Check::HoldsTogether && !checked) {
    if (std::optional<std::string> problem = inconsistency(*verdict.game)) {
      verdict.game.reset();
      verdict.reason = *problem;
      return faulty(verdict, GameFault::Inconsistent);
    }
  }
}

}  // namespace

GameVerdict openGame(const formats::LoadedImage& image, const LayoutChoice& choice,
                     Check check) {
  GameVerdict verdict;
  decide(image, choice, check, verdict);
  return verdict;
}

std::string describe(const GameVerdict& verdict) {
  switch (verdict.fault) {
    case GameFault::None: break;
    case GameFault::NoDatabase: return "the image holds no Quill database (no signature)";
    case GameFault::ForeignLayout:
      return std::string("the ") + traitsOf(*verdict.layout).name +
             " layout does not fit a game of the " + traitsOf(verdict.machine).name +
             " (its layout is " +
             traitsOf(nativeLayout(verdict.machine, *verdict.layout)).name + ")";
    case GameFault::Undetected: return verdict.reason;
    case GameFault::OutsideMemory: return describe(verdict.outside);
    case GameFault::Inconsistent:
      return "the database does not fit the " +
             std::string(traitsOf(*verdict.layout).name) + " layout: " + verdict.reason;
  }
  return "";
}

}  // namespace dorvane::quill
