// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/export/command_line.h"

#include <getopt.h>

#include <climits>
#include <cstring>

#include "apps/common/arguments.h"
#include "apps/common/program.h"
#include "base/stop.h"

namespace dorvane::apps::exporter {

namespace {

// Option codes for the long options without a short one.
enum : int { kLayout = 256, kProgramOption, kSvg, kSeed, kNoWait, kInform, kAll };

// One subcommand and what it accepts. parseSubcommand has a single switch for all of them, and the
// row decides which cases can be reached: "json --svg" is refused as unknown because only the map
// row lists svg. A new option therefore needs both a case and an entry in each row that takes it.
struct SubcommandRow {
  Subcommand subcommand;
  const char* name;
  const char* shortOptions;  // getopt's, after the ":" that quiets it
  std::vector<option> longOptions;
  // Both bounds are inclusive.
  size_t minInputs, maxInputs;
};

// getopt_long is given no length and stops at this all-zero entry, so it must come last in each
// row's list.
const option kEnd = {nullptr, 0, nullptr, 0};
const option kHelp = {"help", no_argument, nullptr, 'h'};
const option kOutput = {"output", required_argument, nullptr, 'o'};
// With a null flag, getopt_long returns the last field. The codes from 256 up cannot collide with
// a short option's letter.
const option kLayoutOption = {"layout", required_argument, nullptr, kLayout};
const option kProgramNumber = {"program", required_argument, nullptr, kProgramOption};
const option kSeedOption = {"seed", required_argument, nullptr, kSeed};
const option kNoWaitOption = {"no-wait", no_argument, nullptr, kNoWait};

const SubcommandRow kSubcommands[] = {
    {Subcommand::Json,
     "json",
     ":ho:",
     {kHelp, kOutput, kLayoutOption, kProgramNumber, kEnd},
     1,
     1},
    {Subcommand::Map,
     "map",
     ":ho:",
     {kHelp,
      kOutput,
      kLayoutOption,
      kProgramNumber,
      {"svg", no_argument, nullptr, kSvg},
      kEnd},
     1,
     1},
    {Subcommand::Catalog,
     "catalog",
     ":ho:j:",
     {kHelp,
      kOutput,
      kLayoutOption,
      {"jobs", required_argument, nullptr, 'j'},
      {"all", no_argument, nullptr, kAll},
      kEnd},
     1,
     SIZE_MAX},
    {Subcommand::Snapshot,
     "snapshot",
     ":ho:",
     {kHelp, kOutput, kProgramNumber, kEnd},
     1,
     1},
    {Subcommand::Inform,
     "inform",
     ":ho:",
     {kHelp, kOutput, kLayoutOption, kProgramNumber, kSeedOption, kNoWaitOption, kEnd},
     1,
     1},
    {Subcommand::Z5,
     "z5",
     ":ho:",
     {kHelp,
      kOutput,
      kLayoutOption,
      kProgramNumber,
      kSeedOption,
      kNoWaitOption,
      {"inform", required_argument, nullptr, kInform},
      kEnd},
     1,
     1},
};

const char kSubcommandList[] = "(json, map, catalog, snapshot, inform or z5)";

// `where` is the subcommand's name, or empty while none is known. With "map" the lines are
// "dorvane-export map: no GAME given" and "Try 'dorvane-export map --help'." It never returns, and
// callers rely on that when they go on to use a value they have just checked.
[[noreturn]] void refuse(const std::string& where, const std::string& problem) {
  const std::string help =
      where.empty() ? kExporter : std::string(kExporter) + " " + where;
  base::stopRun(kExitFailure, std::string(kExporter) +
                                  (where.empty() ? "" : " " + where) + ": " + problem +
                                  "\nTry '" + help + " --help'.\n");
}

unsigned positiveNumber(const std::string& where, const char* option, const char* text,
                        unsigned largest) {
  const std::optional<uint64_t> n = wholeNumber(text, 1, largest);
  if (!n)
    refuse(where, std::string(option) + " takes a number from 1 to " +
                      std::to_string(largest) + ", not '" + text + "'");
  // The range check has already held the value to `largest`, itself an unsigned, so the cast loses
  // nothing.
  return static_cast<unsigned>(*n);
}

// --seed: any 32-bit value, as dorvane-play takes it.
uint32_t seedNumber(const std::string& where, const char* text) {
  const std::optional<uint64_t> n = wholeNumber(text, 0, 0xFFFFFFFFu);
  if (!n)
    refuse(where, std::string("--seed takes a number from 0 to 4294967295, not '") + text +
                      "'");
  return static_cast<uint32_t>(*n);
}

// The option that getopt stopped at, as the user wrote it.  An unknown
// short option may sit inside a cluster, so only its letter is known; a
// long one, one missing its argument, and a long-only one given an
// argument it does not take (getopt's code for it is no letter) are the
// argument before optind.
std::string offending(char* const* argv, int shortOption, bool missingArgument) {
  const std::string arg = argv[optind - 1];
  const bool isLong = arg.compare(0, 2, "--") == 0;
  // getopt leaves 0 in optopt for a long option it does not know, and the option's own code, 256
  // or more, for a long-only one.
  const bool longOnly = shortOption == 0 || shortOption > 255;
  // "--svg=x" comes back as "--svg"; without a '=' find gives npos and the whole argument is kept.
  // In a cluster such as "-xh" the unknown 'x' takes the last line instead and gives "-x".
  if ((missingArgument && isLong) || (!missingArgument && longOnly))
    return arg.substr(0, arg.find('='));
  return std::string("-") + static_cast<char>(shortOption);
}

void parseSubcommand(const SubcommandRow& row, std::vector<char*>& args,
                     ExportCommand& c) {
  const std::string where = row.name;
  // The closing null pointer is not an argument: {"map", "game.z80", nullptr} has size 3 and argc
  // 2.
  const int argc = static_cast<int>(args.size()) - 1;
  char* const* argv = args.data();
  optind = 0;  // GNU getopt: start afresh, as a second run in one process must
  opterr = 0;
  for (;;) {
    // GNU getopt by default moves the operands behind the options as it goes, so options may
    // follow the inputs. It skips args[0], here the subcommand's name.
    const int o = getopt_long(argc, argv, row.shortOptions, row.longOptions.data(), nullptr);
    if (o == -1)
      break;
    switch (o) {
      case 'h':
        c.help = true;
        // Returns before the inputs are counted, so "map --help" needs no GAME. An invalid option
        // standing before it is still refused.
        return;
      case 'o':
        c.outputPath = optarg;
        // An empty outputPath stands for no -o at all, so an empty name given explicitly must be
        // refused here.
        if (c.outputPath.empty())
          refuse(where, "-o needs a file name");
        break;
      case 'j': c.jobs = positiveNumber(where, "--jobs", optarg, 1024); break;
      case kLayout:
        if (std::optional<quill::LayoutChoice> choice = layoutChoiceNamed(optarg))
          c.layout = *choice;
        else
          refuse(where, std::string("--layout takes auto, early, later or c64, not '") +
                            optarg + "'");
        break;
      case kProgramOption:
        if (std::optional<int> n = programNumber(optarg))
          c.program = *n;
        else
          refuse(where, std::string("--program takes a number from 1 to ") +
                            std::to_string(kLastProgramNumber) + ", not '" + optarg +
                            "'");
        break;
      case kSvg:
        c.svg = true;
        break;
      case kAll: c.all = true; break;
      case kSeed:
        c.seed = seedNumber(where, optarg);
        break;
      case kNoWait:
        c.noWait = true;
        break;
      case kInform:
        c.compiler = optarg;
        if (c.compiler.empty())
          refuse(where, "--inform needs the compiler's path");
        break;
      // getopt returns ':' for a missing argument, rather than '?', because each row's short
      // options begin with a colon.
      case ':':
        refuse(where, "option '" + offending(argv, optopt, true) +
                          "' needs an argument");
      default:
        refuse(where, "unknown option '" + offending(argv, optopt, false) + "'");
    }
  }
  // Correct only after the loop has ended with -1: by then optind is at the first operand.
  for (int i = optind; i < argc; ++i)
    c.inputs.emplace_back(argv[i]);
  const char* what = row.subcommand == Subcommand::Catalog ? "PATH" : "GAME";
  if (c.inputs.size() < row.minInputs)
    refuse(where, std::string("no ") + what + " given");
  // The catalog's limit is SIZE_MAX, so this can refuse only the subcommands that take one game.
  if (c.inputs.size() > row.maxInputs)
    refuse(where, std::string("one ") + what + " only, not " +
                      std::to_string(c.inputs.size()));
  if (row.subcommand == Subcommand::Snapshot && c.outputPath.empty())
    refuse(where, "-o OUT is needed: the snapshot's kind is taken from its extension");
}

}  // namespace

// Falls back to the program's name for a value without a row.
const char* subcommandName(Subcommand subcommand) {
  for (const SubcommandRow& row : kSubcommands)
    if (row.subcommand == subcommand)
      return row.name;
  return kExporter;
}

// Finds the subcommand and leaves the rest to parseSubcommand. The result has passed every check
// there unless `help` or `version` is set; then the other fields may be incomplete and must not be
// acted on.
ExportCommand parseExportCommand(int argc, const char* const* argv) {
  ExportCommand c;
  if (argc < 2)
    refuse("", std::string("no subcommand given ") + kSubcommandList);
  const std::string first = argv[1];
  if (first == "--help" || first == "-h") {
    c.help = true;
    return c;
  }
  // Recognised only as the first argument: no row lists it, so "map --version" is an unknown
  // option.
  if (first == "--version") {
    c.version = true;
    return c;
  }
  for (const SubcommandRow& row : kSubcommands) {
    if (first != row.name)
      continue;
    c.subcommand = row.subcommand;
    // getopt reorders what it is given; argv itself stays as it is.
    std::vector<char*> args;
    // Starts at 1 so that the subcommand's name lands in args[0], where getopt expects a program
    // name. Only the copied pointers are reordered, which is why dropping the const does no harm
    // to the strings.
    for (int i = 1; i < argc; ++i)
      args.push_back(const_cast<char*>(argv[i]));
    // Ends the copy as a real argv ends; parseSubcommand subtracts this entry from its count.
    args.push_back(nullptr);
    parseSubcommand(row, args, c);
    return c;
  }
  // The emptiness test comes first, so an empty argument is reported as an unknown subcommand.
  if (!first.empty() && first[0] == '-')
    refuse("", "unknown option '" + first + "'");
  refuse("", "unknown subcommand '" + first + "' " + kSubcommandList);
}

}  // namespace dorvane::apps::exporter
