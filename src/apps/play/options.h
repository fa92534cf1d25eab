// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of dorvane-play as one record.
#ifndef DORVANE_APPS_PLAY_OPTIONS_H_
#define DORVANE_APPS_PLAY_OPTIONS_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "apps/common/program.h"
#include "quill/open_game.h"

namespace dorvane::apps::player {

struct PlayOptions {
  std::string programName = kPlayer;
  std::string gamePath;
  quill::LayoutChoice layout;  // by default told from the bytes
  std::optional<uint32_t> seed;
  std::string transcriptPath;
  std::string restorePath;
  int width = 0;  // 0: not given
  bool reflow = false;
  bool screen = false;  // the machine's lines, even at a terminal
  bool ascii = false;   // "?" for the machine's characters beyond ASCII
  bool noWait = false;
  bool fromStart = false;  // never carry on from the snapshot's state
  int program = 1;
  bool help = false;
  bool version = false;
};

/// The narrowest and widest text a game is laid out at.
const int kMinimumWidth = 32;
const int kMaximumWidth = 127;

/// Reads the command line; a bad one stops the run with a message and
/// exit code 1.
PlayOptions parsePlayOptions(int argc, char** argv);

/// The text of --help.
std::string playUsage(const std::string& programName);

}  // namespace dorvane::apps::player

#endif  // DORVANE_APPS_PLAY_OPTIONS_H_
