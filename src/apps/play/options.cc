// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/play/options.h"

#include <getopt.h>

#include <cstring>

#include "apps/common/arguments.h"
#include "apps/common/program.h"
#include "base/stop.h"

namespace dorvane::apps::player {

namespace {

// Options without a short letter. Numbering starts at 256, above every character code, so these
// values cannot collide with the letters that getopt_long returns in the same int.
enum LongOnly { kReflow = 256, kScreen, kAscii, kNoWait, kFromStart, kVersion };

// With a null third field, getopt_long returns the fourth, so --seed and -s reach the same case.
// The row of zeros marks the end of the table and must stay last.
const option kOptions[] = {
    {"layout", required_argument, nullptr, 'l'},
    {"seed", required_argument, nullptr, 's'},
    {"transcript", required_argument, nullptr, 't'},
    {"restore", required_argument, nullptr, 'r'},
    {"width", required_argument, nullptr, 'w'},
    {"reflow", no_argument, nullptr, kReflow},
    {"screen", no_argument, nullptr, kScreen},
    {"ascii", no_argument, nullptr, kAscii},
    {"no-wait", no_argument, nullptr, kNoWait},
    {"from-start", no_argument, nullptr, kFromStart},
    {"program", required_argument, nullptr, 'p'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Never returns, so the parser can call it in an else branch or a case without a break. It reads
// only programName from the record, which may otherwise be half filled.
[[noreturn]] void refuse(const PlayOptions& o, const std::string& problem) {
  base::stopRun(kExitFailure, o.programName + ": " + problem + "\nTry '" + o.programName +
                                  " --help' for more information.\n");
}

}  // namespace

PlayOptions parsePlayOptions(int argc, char** argv) {
  PlayOptions o;
  // Set before anything can fail, because refuse begins its message with this name.
  o.programName = calledAs(argc, argv, kPlayer);
  // getopt keeps its place in globals: start it afresh for every run.
  optind = 0;
  // Silences getopt's own messages; the cases below word them through refuse instead.
  opterr = 0;
  int c;
  // The leading colon makes a missing argument come back as ':' instead of '?', so the two errors
  // get different messages. The letters here must match those in kOptions.
  while ((c = getopt_long(argc, argv, ":l:s:t:r:w:p:h", kOptions, nullptr)) != -1) {
    switch (c) {
      case 'l':
        // The message says --layout even when the user typed -l, as both arrive as the same
        // letter.
        if (std::optional<quill::LayoutChoice> choice = layoutChoiceNamed(optarg))
          o.layout = *choice;
        else
          refuse(o, std::string("--layout ") + optarg +
                        ": the layouts are auto, early, later and c64");
        break;
      case 's':
        // The upper limit is the largest uint32_t, so the cast loses nothing. Without this option
        // seed stays empty, which differs from a given 0: play then takes a seed from the clock.
        if (std::optional<uint64_t> n = wholeNumber(optarg, 0, 0xFFFFFFFFu))
          o.seed = static_cast<uint32_t>(*n);
        else
          refuse(o, std::string("--seed ") + optarg + ": a number from 0 to 4294967295");
        break;
      case 't': o.transcriptPath = optarg; break;
      case 'r': o.restorePath = optarg; break;
      case 'w':
        // As the minimum is 32, an accepted width is never 0, and 0 can go on meaning that none
        // was given.
        if (std::optional<uint64_t> n = wholeNumber(optarg, kMinimumWidth, kMaximumWidth))
          o.width = static_cast<int>(*n);
        else
          refuse(o, std::string("--width ") + optarg + ": a number from " +
                        std::to_string(kMinimumWidth) + " to " +
                        std::to_string(kMaximumWidth));
        break;
      case 'p':
        if (std::optional<int> n = programNumber(optarg))
          o.program = *n;
        else
          refuse(o, std::string("--program ") + optarg + ": a number from 1 to " +
                        std::to_string(kLastProgramNumber));
        break;
      case kReflow: o.reflow = true; break;
      case kScreen: o.screen = true; break;
      case kAscii: o.ascii = true; break;
      case kNoWait: o.noWait = true; break;
      case kFromStart: o.fromStart = true; break;
      case 'h': o.help = true; break;
      case kVersion: o.version = true; break;
      // By now optind has moved past the option that lacks its argument, so the element before it
      // is the one to name: with --seed as the last word, argv[optind - 1] is "--seed".
      case ':':
        refuse(o, std::string("option ") + argv[optind - 1] + " needs an argument");
      default:
        refuse(o, std::string("unknown option ") + argv[optind - 1]);
    }
  }
  // Comes before the checks below so that --help works without a game file. The loop has still
  // read every option, so a bad one beside --help is refused.
  if (o.help || o.version)
    return o;
  // Checked after the loop so that the order of the two options does not matter.
  if (o.reflow && o.screen)
    refuse(o, "--reflow and --screen exclude each other");
  // By default getopt_long moves the other arguments behind the options, so GAME may stand before
  // them and optind now points at the first one left.
  if (optind >= argc)
    refuse(o, "no game file given");
  // With argc 4 and optind 2, argv[2] is the game and argv[3] is the one reported.
  if (optind + 1 < argc)
    refuse(o, std::string("one game at a time: ") + argv[optind + 1] + " is one too many");
  o.gamePath = argv[optind];
  return o;
}

// The name appears in the usage line and in the paragraph on # lines. The width limits are written
// out as 32 and 127, so a change to kMinimumWidth or kMaximumWidth needs one here too.
std::string playUsage(const std::string& name) {
  return "Usage: " + name + " [OPTION]... GAME\n"
         "Play the Quill adventure held in GAME, a snapshot or tape file of the\n"
         "ZX Spectrum, the Amstrad CPC or the Commodore 64.\n"
         "\n"
         "  -l, --layout LAYOUT  the database layout: auto (the default), early,\n"
         "                       later or c64\n"
         "  -s, --seed N         seed of the random generator (default: the clock)\n"
         "  -t, --transcript FILE  also write everything shown to FILE\n"
         "  -r, --restore FILE   start from a saved game\n"
         "      --from-start     start afresh even from the snapshot of a game in\n"
         "                       play\n"
         "  -w, --width N        the screen's width, 32 to 127 (default: the\n"
         "                       machine's); with --reflow, the paragraphs'\n"
         "      --reflow         rebuild the texts' paragraphs from the screen's\n"
         "                       lines and wrap them at the terminal's width, or N\n"
         "                       (the default at a terminal, without -w)\n"
         "      --screen         the machine's own screen lines, even at a terminal\n"
         "      --ascii          the machine's characters beyond ASCII as \"?\" (the\n"
         "                       default outside a UTF-8 locale)\n"
         "      --no-wait        do not wait at the game's key presses and pauses\n"
         "  -p, --program N      the program of the file to play (default 1)\n"
         "  -h, --help           show this help and exit\n"
         "      --version        show the version and exit\n"
         "\n"
         "Type commands after the \">\".  Lines that begin with # are for " + name + "\n"
         "itself: #undo, #save FILE, #restore FILE, #restart, #transcript FILE,\n"
         "#flags, #objects, #quit and #help.\n"
         "\n"
         "Exit status: 0 when the game ends, 1 on a failure.\n";
}

}  // namespace dorvane::apps::player
