// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/story_play.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "base/program_path.h"
#include "engine/input.h"

namespace dorvane::support {

namespace fs = std::filesystem;

std::string informCompilerPath() {
  return findOnPath("inform6", getenv("PATH"));
}

std::string dfrotzPath() {
  const std::string found = findOnPath("dfrotz", getenv("PATH"));
  if (!found.empty())
    return found;
  // Asks for execute permission, so a file that cannot be run counts as not installed.
  return access("/usr/games/dfrotz", X_OK) == 0 ? "/usr/games/dfrotz" : "";
}

std::optional<std::string> storyToolsMissing() {
  // The compiler is checked first: when both tools are missing, only it is named.
  if (informCompilerPath().empty())
    return "the Inform 6 compiler is not installed (apt-get install inform6-compiler)";
  if (dfrotzPath().empty())
    return "dfrotz is not installed (apt-get install frotz)";
  return std::nullopt;
}

RunResult exportStory(const std::string& game, const std::string& story,
                      const std::vector<std::string>& options) {
  std::vector<std::string> args = {"z5", game, "-o", story};
  args.insert(args.end(), options.begin(), options.end());
  return runChild({.args = args, .program = DORVANE_EXPORT_BINARY, .argv0 = "dorvane-export"});
}

// Only standard output is passed on. A run that fails or is stopped at the limit shows up just as
// a shorter or empty transcript.
std::string playStory(const std::string& story, const std::string& commands) {
  return runChild({.args = {"-q", "-m", "-p", "-w", "255", story},
                   .program = dfrotzPath(),
                   .argv0 = "dfrotz",
                   .input = commands,
                   .timeLimit = 60})
      .out;
}

RunResult playEngine(const std::string& game, const std::string& commands,
                     const std::vector<std::string>& options) {
  std::vector<std::string> args = {"--reflow", game};
  args.insert(args.end(), options.begin(), options.end());
  return runChild({.args = args,
                   .program = DORVANE_PLAY_BINARY,
                   .argv0 = "dorvane-play",
                   .input = commands,
                   .timeLimit = 60});
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  // Extraction skips every run of blanks and line breaks, so "a  b\nc" gives a, b and c however
  // the text was wrapped.
  while (in >> word)
    words.push_back(word);
  return words;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.find_first_not_of(' ') != std::string::npos)
      lines.push_back(line);
  return lines;
}

namespace {

std::vector<std::string> commandLines(const std::string& commands) {
  std::vector<std::string> lines;
  std::istringstream in(commands);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// What the machine's line input keeps of `typed`, before the cut at the
// machine's length.
std::string keptOf(const std::string& typed) {
  return keptLine(typed, typed.size()).text;
}

// Whether dorvane-play echoed `command` as `echo`: as typed (a # line, an
// answer), or what the machine kept of it, perhaps cut, and empty only
// when it kept nothing.
bool isEchoOf(const std::string& echo, const std::string& command) {
  const std::string kept = keptOf(command);
  return echo == command || (kept.starts_with(echo) && echo.empty() == kept.empty());
}

// The next prompt at the start of a line after `from`, or at 0.
size_t promptAt(const std::string& text, size_t from, const std::string& prompt) {
  if (from == 0 && text.starts_with(prompt))
    return 0;
  const size_t at = text.find("\n" + prompt, from);
  return at == std::string::npos ? at : at + 1;
}

}  // namespace

std::string withoutEchoes(const std::string& played, const std::string& commands,
                          const std::string& prompt) {
  std::string rest = played, kept;
  for (const std::string& command : commandLines(commands)) {
    // A game's own line may look like a prompt, so the echo is looked for;
    // a line that keeps nothing is echoed only where the machine shows it,
    // after the next prompt, and left out where the prompt stands.
    const bool keepsNothing = keptOf(command).empty();
    size_t echo = std::string::npos, end = std::string::npos;
    for (size_t at = promptAt(rest, 0, prompt); at != std::string::npos;
         at = keepsNothing ? std::string::npos : promptAt(rest, end, prompt)) {
      end = rest.find('\n', at + prompt.size());
      if (end == std::string::npos)
        break;
      if (isEchoOf(rest.substr(at + prompt.size(), end - at - prompt.size()), command)) {
        echo = at + prompt.size();
        break;
      }
    }
    if (echo == std::string::npos) {
      if (keepsNothing)
        continue;
      break;
    }
    kept += rest.substr(0, echo);
    rest.erase(0, end + 1);
    // dfrotz takes the story's first new_line after a read for the end of
    // the line read, which it does not show.
    if (!rest.empty() && rest[0] == '\n')
      rest.erase(0, 1);
  }
  return kept + rest;
}

std::string withoutStoryEchoes(const std::string& transcript, const std::string& commands,
                               const std::string& prompt) {
  std::string text = transcript;
  const std::vector<std::string> lines = commandLines(commands);
  size_t from = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!keptOf(lines[i]).empty() || keptOf(lines[i + 1]).empty())
      continue;
    // Nowhere else does dfrotz write a line read, so no read is tracked.
    const size_t at = text.find("\n" + prompt + lines[i + 1] + "\n", from);
    if (at == std::string::npos)
      continue;
    // Where dfrotz writes the line read, it shows the story's new_line
    // after it too; the engine's echo is taken with one line end less.
    const size_t after = at + 1 + prompt.size() + lines[i + 1].size() + 1;
    const bool newLine = after < text.size() && text[after] == '\n';
    text.erase(at + 1 + prompt.size(), lines[i + 1].size() + 1 + newLine);
    from = at;
  }
  return text;
}

std::string firstDifference(const std::vector<std::string>& engine,
                            const std::vector<std::string>& story) {
  size_t i = 0;
  while (i < engine.size() && i < story.size() && engine[i] == story[i])
    ++i;
  // When one list is the beginning of the other, i is the shorter one's length and counts as the
  // difference; the shorter list then shows no bracketed item.
  if (i == engine.size() && i == story.size())
    return "";
  auto around = [i](const std::vector<std::string>& words) {
    std::string text;
    // Shows up to 12 items before the difference and 11 after it: for i = 20, items 8 to 31. The
    // test against 12 keeps the unsigned subtraction from wrapping round.
    for (size_t k = i < 12 ? 0 : i - 12; k < words.size() && k < i + 12; ++k)
      text += (k == i ? " [" + words[k] + "]" : " " + words[k]);
    return text;
  };
  return "item " + std::to_string(i) + " of " + std::to_string(engine.size()) + " and " +
         std::to_string(story.size()) + " differs\n  dorvane-play:" + around(engine) +
         "\n  story:       " + around(story) + "\n";
}

bool wrapsNoLine(const std::string& played, size_t width) {
  std::istringstream in(played);
  std::string line, next;
  std::getline(in, line);
  while (std::getline(in, next)) {
    const size_t blank = next.find_first_of(' ', next.find_first_not_of(' '));
    // A blank next line has no first word and counts as 0, since a break before it cannot come
    // from wrapping.
    const size_t firstWord = next.find_first_not_of(' ') == std::string::npos
                                 ? 0
                                 : (blank == std::string::npos ? next.size() : blank) -
                                       next.find_first_not_of(' ');
    // At width 80, a line of 70 characters followed by a 9-letter word makes exactly 80: the word
    // would have fitted, so the break is the text's own. With 10 letters it makes 81 and may be a
    // wrap.
    if (!line.empty() && firstWord > 0 && line.size() + 1 + firstWord > width)
      return false;
    line = next;
  }
  return true;
}

std::optional<std::string> realGamesDirectory() {
  if (const char* named = std::getenv("DORVANE_REAL_GAMES"))
    return std::string(named);
  std::error_code ignored;
  // Climbs from the source directory to the root, and the nearest match wins: from /a/b/c it looks
  // in /a/b, then /a, then /.
  for (fs::path at = fs::absolute(DORVANE_SOURCE_DIR); at.has_relative_path();
       at = at.parent_path()) {
    const fs::path candidate = at.parent_path() / "shared" / "real-games";
    if (fs::is_directory(candidate, ignored))
      return candidate.string();
  }
  return std::nullopt;
}

std::string realListTestName(std::string list) {
  for (char& c : list)
    if (c == '-' || c == '.')
      c = '_';
  return list;
}

}  // namespace dorvane::support
