// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/story_play.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "export/graphviz.h"

namespace dorvane::support {

namespace fs = std::filesystem;

std::string informCompilerPath() {
  return findOnPath("inform6", getenv("PATH"));
}

std::string dfrotzPath() {
  const std::string found = findOnPath("dfrotz", getenv("PATH"));
  if (!found.empty())
    return found;
  return access("/usr/games/dfrotz", X_OK) == 0 ? "/usr/games/dfrotz" : "";
}

std::optional<std::string> storyToolsMissing() {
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

std::string withoutEchoes(const std::string& played, const std::string& commands,
                          const std::string& prompt) {
  std::string rest = played, kept;
  std::istringstream lines(commands);
  std::string command;
  while (std::getline(lines, command)) {
    if (!command.empty() && command.back() == '\r')
      command.pop_back();
    // Every read stands at the start of a line.
    const std::string echo = prompt + command + "\n";
    size_t at = rest.compare(0, echo.size(), echo) == 0 ? 0 : rest.find("\n" + echo);
    if (at == std::string::npos)
      break;
    if (rest[at] == '\n')
      ++at;
    kept += rest.substr(0, at + prompt.size());
    rest.erase(0, at + echo.size());
  }
  return kept + rest;
}

std::string firstDifference(const std::vector<std::string>& engine,
                            const std::vector<std::string>& story) {
  size_t i = 0;
  while (i < engine.size() && i < story.size() && engine[i] == story[i])
    ++i;
  if (i == engine.size() && i == story.size())
    return "";
  auto around = [i](const std::vector<std::string>& words) {
    std::string text;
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
    const size_t firstWord = next.find_first_not_of(' ') == std::string::npos
                                 ? 0
                                 : (blank == std::string::npos ? next.size() : blank) -
                                       next.find_first_not_of(' ');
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
  for (fs::path at = fs::absolute(DORVANE_SOURCE_DIR); at.has_relative_path();
       at = at.parent_path()) {
    const fs::path candidate = at.parent_path() / "shared" / "real-games";
    if (fs::is_directory(candidate, ignored))
      return candidate.string();
  }
  return std::nullopt;
}

}  // namespace dorvane::support
