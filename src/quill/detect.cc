// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/detect.h"

#include "base/memory.h"
#include "quill/condact.h"
#include "quill/connections.h"
#include "quill/objects.h"
#include "quill/texts.h"
#include "quill/vocabulary.h"

namespace dorvane::quill {

namespace {

// Each check returns the problem it found, or an empty string.  A walk
// that leaves the image ends in InvalidAddress, caught by the caller.
using Problem = std::string;

// Honest tables never share their texts or lists, so all the walks of one
// section together cross at most the bytes that memory holds.  Counting
// them per section, not per entry, keeps a hostile image that points every
// entry into one long run from costing entries times its length.
class Budget {
 public:
  explicit Budget(const Game& game) : left_(game.memory.length) {}
  // False once the section has walked more than memory holds.
  bool spend() { return left_ == 0 ? false : (--left_, true); }

 private:
  size_t left_;
};

Problem overrun(const std::string& what) {
  return what + " run over more bytes than memory holds";
}

// Texts stored one after another from `first`.
Problem textsEnd(const Game& game, uint16_t first, int count, const char* what,
                 Budget& budget) {
  for (int n = 0; n < count; ++n) {
    TextWalk walk(game, first);
    uint8_t code;
    while (walk.next(code))
      if (!budget.spend())
        return overrun(std::string("the ") + what + " texts");
    first = walk.cursor();
  }
  return {};
}

Problem indexedTextsEnd(const Game& game, uint16_t table, int count,
                        const char* what) {
  Budget budget(game);
  for (int n = 0; n < count; ++n) {
    Problem p = textsEnd(game, textAddress(game, table, static_cast<uint8_t>(n)), 1,
                         what, budget);
    if (!p.empty())
      return p;
  }
  return {};
}

Problem tableHoldsTogether(const Game& game, uint16_t table, const char* what) {
  Budget budget(game);
  int entries = 0;
  for (EntryWalk entry(game, table); !entry.atEnd(); entry.next()) {
    if (++entries > game.memory.length / 4)
      return std::string("the ") + what + " table has no end";
    StepWalk steps(game, entry.list());
    Step step;
    while (steps.nextCondition(step)) {
      if (conditionInfo(step.opcode).condition == Condition::Unnamed)
        return std::string("the ") + what + " table has condition " +
               std::to_string(step.opcode) + " at " + base::hexAddress(step.address);
      if (!budget.spend())
        return overrun(std::string("the ") + what + " table's lists");
    }
    while (steps.nextAction(step)) {
      if (game.action(step.opcode).action == Action::Unnamed)
        return std::string("the ") + what + " table has action " +
               std::to_string(step.opcode) + " at " + base::hexAddress(step.address);
      if (!budget.spend())
        return overrun(std::string("the ") + what + " table's lists");
    }
  }
  return {};
}

// An exit to a location beyond the count is only a doubt: a game may keep
// one the player never takes.
Problem connectionsEnd(const Game& game, Problem& doubt) {
  const DatabaseHeader& h = game.header;
  Budget budget(game);
  for (int location = 0; location < h.locationCount; ++location) {
    ConnectionWalk walk(game, connectionsOf(game, static_cast<uint8_t>(location)));
    for (; !walk.atEnd(); walk.next()) {
      if (walk.destination() >= h.locationCount && doubt.empty())
        doubt = "location " + std::to_string(location) + " leads to location " +
                std::to_string(walk.destination()) + " of " +
                std::to_string(h.locationCount);
      if (!budget.spend())
        return overrun("the connections");
    }
  }
  return {};
}

Problem vocabularyFits(const Game& game) {
  int entries = 0;
  for (VocabularyWalk entry(game); !entry.atEnd(); entry.next()) {
    for (int i = 0; i < 4; ++i) {
      const uint8_t letter = parsedLetter(entry.storedLetter(i));
      if (letter < 32 || letter > 126)
        return "the vocabulary at " + base::hexAddress(game.header.vocabulary) +
               " holds no words";
    }
    if (++entries > game.memory.length / 5)
      return "the vocabulary has no end";
  }
  if (entries == 0)
    return "the vocabulary is empty";
  return {};
}

// Likewise an object that starts at a location beyond the count: it is
// never seen, but a sound database need not lack one.
Problem objectsStart(const Game& game) {
  const DatabaseHeader& h = game.header;
  for (int i = 0; i < h.objectCount; ++i) {
    const uint8_t start = objectStart(game, i);
    if (start >= h.locationCount && start != kNotCreated && start != kWorn &&
        start != kCarried)
      return "object " + std::to_string(i) + " starts at location " +
             std::to_string(start) + " of " + std::to_string(h.locationCount);
  }
  return {};
}

// The first thing that no database of the layout could hold; the first
// doubt goes to `doubt`.
Problem firstFault(const Game& game, Problem& doubt) {
  const DatabaseHeader& h = game.header;
  if (h.locationCount == 0)
    return "it has no locations";
  doubt = objectsStart(game);
  Problem p;
  if (!(p = vocabularyFits(game)).empty() || !(p = connectionsEnd(game, doubt)).empty() ||
      !(p = indexedTextsEnd(game, h.locationTextTable, h.locationCount, "location")).empty() ||
      !(p = indexedTextsEnd(game, h.objectTextTable, h.objectCount, "object")).empty() ||
      !(p = indexedTextsEnd(game, h.messageTextTable, h.messageCount, "message")).empty() ||
      !(p = tableHoldsTogether(game, h.responseTable, "response")).empty() ||
      !(p = tableHoldsTogether(game, h.processTable, "process")).empty())
    return p;
  if (game.layoutTraits().indexedSystemMessages)
    return indexedTextsEnd(game, h.systemMessageTable, h.systemMessageCount,
                           "system message");
  Budget budget(game);
  return textsEnd(game, h.systemMessageTable, kEarlySystemMessages,
                  "system message", budget);
}

// What reading a game in its layout shows.
struct Assessment {
  Problem fault;  // what no database of the layout could hold
  Problem doubt;  // what a sound database may hold, but seldom does
};

Assessment assess(const Game& game) {
  Assessment a;
  try {
    a.fault = firstFault(game, a.doubt);
  } catch (const base::InvalidAddress& fault) {
    a.fault = describe(OutsideRead{.address = fault.address});
  }
  return a;
}

}  // namespace

std::optional<std::string> inconsistency(const Game& game) {
  const Assessment a = assess(game);
  if (!a.fault.empty())
    return a.fault;
  if (!a.doubt.empty())
    return a.doubt;
  return std::nullopt;
}

// A layout that holds together wins over one that does not, even with a
// doubt; between two that hold together, the one without a doubt wins.
// Read in the wrong layout, every table pointer is a byte astray, so a
// database that holds together in both is all but unknown.
LayoutVerdict detectLayout(const formats::LoadedImage& image) {
  const std::optional<uint16_t> header = locateDatabase(image.machine, image.memory);
  if (image.machine != formats::Machine::Spectrum)
    return {chooseLayout(image.machine, false), {}, false, header};
  if (!header)
    return {std::nullopt, "the image holds no Quill database (no signature)", false, {}};
  const Layout candidates[2] = {Layout::Early, Layout::Later};
  Assessment read[2];
  for (int i = 0; i < 2; ++i) {
    try {
      read[i] = assess(readGame(image, candidates[i], *header));
    } catch (const base::InvalidAddress& fault) {
      read[i].fault =
          describe(OutsideRead{.address = fault.address, .what = "the database header"});
    }
  }
  const bool sound[2] = {read[0].fault.empty(), read[1].fault.empty()};
  if (sound[0] != sound[1])
    return {sound[0] ? Layout::Early : Layout::Later, {}, false, header};
  if (!sound[0])
    return {std::nullopt,
            "the database fits neither layout (early: " + read[0].fault +
                "; later: " + read[1].fault + ")",
            false, header};
  const bool clean[2] = {read[0].doubt.empty(), read[1].doubt.empty()};
  if (clean[0] != clean[1])
    return {clean[0] ? Layout::Early : Layout::Later, {}, false, header};
  if (clean[0])
    return {std::nullopt, "the database reads as both the early and the later layout",
            true, header};
  return {std::nullopt,
          "the database holds together in both layouts, with a doubt in each "
          "(early: " + read[0].doubt + "; later: " + read[1].doubt + ")",
          true, header};
}

}  // namespace dorvane::quill
