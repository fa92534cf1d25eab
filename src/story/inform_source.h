// SPDX-License-Identifier: GPL-3.0-or-later
// A game as one self-contained Inform 6 program that plays it by the rules
// of dorvane-play --reflow: the runtime (inform_runtime.inf, the engine's
// routines in Inform) after the constants and tables that describe the
// machine (its screen's shape among them), the layout and the database,
// all taken from the C++ tables (formats/machine.h, quill/layout.h, the
// header), and before the game's memory window as a byte array, which the
// runtime walks as the engine walks it.
#ifndef DORVANE_STORY_INFORM_SOURCE_H_
#define DORVANE_STORY_INFORM_SOURCE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "quill/game.h"

namespace dorvane::story {

struct InformOptions {
  uint32_t seed = 1;  // the generator's start, as dorvane-play --seed
  // For play from a script (dfrotz < commands): no waits at ANYKEY and
  // PAUSE and no clearing, as dorvane-play with its input from a file.
  bool scripted = false;
  std::string sourceName;  // the game file, named in the heading
  // Also in the heading: what wrote the program, with its version, and
  // the command line that plays the game as the story plays it.
  std::string writtenBy;
  std::string playCommand;
};

/// The whole program.  A system message that the engine lays out once
/// (the early prompt, the letters of QUIT and END) and that reads outside
/// memory becomes a stop where the story first needs it, as in
/// dorvane-play.
std::string informSource(const quill::Game& game, const InformOptions& options);

/// The runtime's source, embedded at build time.
std::string_view informRuntime();

/// `bytes` as the entries of an Inform byte array, sixteen to a line, each
/// line ending with a comment that gives the address of its first byte
/// counted from `firstAddress`; every line starts with two blanks.
std::string informByteRows(const uint8_t* bytes, size_t count, uint16_t firstAddress);

/// `text` made safe for an Inform comment: one line of printable ASCII,
/// anything else a '?'.
std::string informCommentText(std::string_view text);

}  // namespace dorvane::story

#endif  // DORVANE_STORY_INFORM_SOURCE_H_
