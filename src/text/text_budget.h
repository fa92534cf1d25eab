// SPDX-License-Identifier: GPL-3.0-or-later
// How far stored texts may expand where they are built whole (the exports'
// documents, the game's screen), rather than streamed as the listing
// streams them.  A 48K database can make one text of hundreds of millions
// of characters (a long token repeated throughout a long text), or many
// such texts; a bound on each text and one on a run's texts together turn
// that into a message instead of gigabytes.
#ifndef DORVANE_TEXT_TEXT_BUDGET_H_
#define DORVANE_TEXT_TEXT_BUDGET_H_

#include <cstdint>
#include <string>

namespace dorvane::text {

/// The characters and controls one text may expand to: a hundred times the
/// longest text of the real games, a screen holding under a thousand.
inline constexpr uint32_t kMaxTextLength = 1 << 16;
/// What a run's texts may expand to together: forty times a whole real
/// game's.
inline constexpr uint64_t kMaxRunTextLength = 1 << 20;

struct TextBudget {
  uint32_t eachText = kMaxTextLength;
  uint64_t left = kMaxRunTextLength;  // for the rest of the run
};

/// Thrown by a text that would pass a bound.
struct TextTooLong {
  uint16_t address;  // where the text begins
  bool wholeRun;     // the run's bound was reached, not the text's
};

/// What a control kept beside a text (text/reader_text.h) counts against
/// the run's bound, with its code: a document holds it as an object of its
/// own, some sixteen times a character's weight.
inline constexpr uint32_t kKeptControlWeight = 16;

/// Counts `units` more of the text at `address` against the run's bound;
/// throws TextTooLong past it.
void chargeRun(TextBudget& budget, uint16_t address, uint32_t units);

/// "the text at 0x6d2e expands to more than 65536 characters and
/// controls, more than any game holds"; or, for the run's bound, "the
/// texts expand to more than 1048576 characters and controls in all, more
/// than any game holds".
std::string describe(const TextTooLong& fault);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_TEXT_BUDGET_H_
