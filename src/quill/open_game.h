// SPDX-License-Identifier: GPL-3.0-or-later
// The one road from a loaded image to a game, for every program: find the
// header, choose the layout (told from the bytes, forced, or the machine's
// own), read the header, and on request check that the database holds
// together.  Whatever keeps a game from opening comes back as one verdict,
// which each program words as its users expect.
#ifndef DORVANE_QUILL_OPEN_GAME_H_
#define DORVANE_QUILL_OPEN_GAME_H_

#include <cstdint>
#include <optional>
#include <string>

#include "formats/formats.h"
#include "quill/game.h"
#include "quill/layout.h"

namespace dorvane::quill {

/// How the layout is chosen.
struct LayoutChoice {
  enum class Rule : uint8_t {
    Detect,     // told from the bytes (detect.h)
    Force,      // `layout`, which must be one of the machine's
    ByMachine,  // the machine's own: on the Spectrum later with `later`;
                // without it early, unless reading the database through
                // in the early layout leaves memory where the later
                // layout's reading does not (read_through.h)
  };
  Rule rule = Rule::Detect;
  Layout layout = Layout::Early;  // Force
  bool later = false;             // ByMachine

  static LayoutChoice detect() { return {}; }
  static LayoutChoice force(Layout layout) { return {Rule::Force, layout, false}; }
  static LayoutChoice byMachine(bool later) {
    return {Rule::ByMachine, Layout::Early, later};
  }
};

/// Whether a game is looked at further once its header is read.
enum class Check : uint8_t {
  None,           // a layout that detection did not verify is taken as it
                  // is, as the listing takes it
  HoldsTogether,  // a database that does not hold together in its layout
                  // (inconsistency, detect.h) is no game
};

/// What keeps an image from opening as a game.
enum class GameFault : uint8_t {
  None,
  NoDatabase,     // no header: on the Spectrum, no signature
  ForeignLayout,  // the layout forced is none of the machine's
  Undetected,     // detection cannot tell the layout
  OutsideMemory,  // the header leaves the image
  Inconsistent,   // checked, the database does not hold together
};

struct GameVerdict {
  std::optional<Game> game;  // set exactly when `fault` is None
  GameFault fault = GameFault::None;
  formats::Machine machine = formats::Machine::Spectrum;
  // The layout chosen; ForeignLayout: the one forced.  Unset while none is.
  std::optional<Layout> layout;
  std::string reason;    // Undetected, Inconsistent: what was found
  bool bothFit = false;  // Undetected: both layouts hold together, so a
                         // Quill game all the same, whose layout only the
                         // user can name
  OutsideRead outside;   // OutsideMemory
  // ByMachine: the early layout's reading left memory where the later
  // one's did not, so the game was read in the later layout.
  bool earlyLeftMemory = false;
};

/// The game in `image`, or why there is none.
GameVerdict openGame(const formats::LoadedImage& image, const LayoutChoice& choice,
                     Check check = Check::None);

/// The fault in words that name no program and no option, for a report or
/// a catalogue line: "the image holds no Quill database (no signature)".
std::string describe(const GameVerdict& verdict);

/// The machine's own layout that a forced `layout` should have been: the
/// same on the Spectrum when it is early or later.
Layout nativeLayout(formats::Machine machine, Layout layout);

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_OPEN_GAME_H_
