// SPDX-License-Identifier: GPL-3.0-or-later
// Stories made by dorvane-export z5, played by dfrotz from a script, set
// beside dorvane-play --reflow playing the same game from the same script.
//
// dfrotz is run as `dfrotz -q -m -p -w 255 story.z5 < commands`: -q drops
// its "Loading ..." header, -m its [MORE] prompts, -p keeps to ASCII, and
// -w 255 keeps most paragraphs on one line (it draws no status line: the
// story never splits the window).  Reading from a pipe it echoes nothing,
// so the text after each read follows the prompt on the prompt's line;
// dorvane-play echoes every line it reads after its prompt, then a
// newline, as the game took it (a command in capitals, cut at the
// machine's length; nothing, or an empty line, for a line that keeps
// nothing).  One habit of dfrotz's: when the story reads again at once,
// after a line it ignored, dfrotz writes the next line read, and a
// newline, once its own screen has scrolled.  The comparison removes
// dorvane-play's echoes and dfrotz's with their newlines, then cuts both
// transcripts into words at blanks and line
// breaks: the same words in the same order is the same text.  The story
// wraps nothing itself, the interpreter does, so line breaks and blank
// runs are all that may differ.  Where dorvane-play wrapped no line (the
// short texts of the fixture games), their lines are compared too, all but
// the blank ones: dfrotz shows a run of blank lines as one.
#ifndef DORVANE_TESTS_SUPPORT_STORY_PLAY_H_
#define DORVANE_TESTS_SUPPORT_STORY_PLAY_H_

#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace dorvane::support {

/// The Inform 6 compiler and dfrotz, "" when not installed.  dfrotz lives
/// in /usr/games on Debian, which is not always on PATH.
std::string informCompilerPath();
std::string dfrotzPath();
/// Why stories cannot be played here, or nothing when they can.
std::optional<std::string> storyToolsMissing();

/// dorvane-export z5 GAME -o STORY with `options`.
RunResult exportStory(const std::string& game, const std::string& story,
                      const std::vector<std::string>& options = {"--no-wait"});

/// dfrotz's standard output for `commands`.
std::string playStory(const std::string& story, const std::string& commands);

/// dorvane-play --reflow --seed 1 (or `options`): standard output.
RunResult playEngine(const std::string& game, const std::string& commands,
                     const std::vector<std::string>& options = {"--seed", "1"});

/// The words of a transcript.
std::vector<std::string> wordsOf(const std::string& text);

/// dorvane-play's standard output without the echo of each line of
/// `commands` after `prompt`, and without the newline after it, nor a
/// second one right after that: dfrotz shows a story's new_line right
/// after a read as the end of the line read, which it does not show.
std::string withoutEchoes(const std::string& played, const std::string& commands,
                          const std::string& prompt = ">");

/// dfrotz's standard output without the lines it wrote of what it read.
std::string withoutStoryEchoes(const std::string& transcript, const std::string& commands,
                               const std::string& prompt = ">");

/// The lines of a transcript that are not blank.
std::vector<std::string> linesOf(const std::string& text);

/// Where two word or line lists first differ, with the words around it; "" when
/// they are the same.
std::string firstDifference(const std::vector<std::string>& engine,
                            const std::vector<std::string>& story);

/// Whether dorvane-play's --reflow at `width` can have wrapped no line of
/// `played`: for each line, the first word of the next would have fitted
/// on it after one blank.  Then its lines are the paragraphs the story
/// writes, and the two can be compared line for line.
bool wrapsNoLine(const std::string& played, size_t width = 80);

/// The real games of shared/real-games (see real_games_test.cc), looked
/// for beside the repository or where DORVANE_REAL_GAMES names.
std::optional<std::string> realGamesDirectory();

/// A test's name for the command list `list` of the real games:
/// "cpc-jason.probe" is cpc_jason_probe.
std::string realListTestName(std::string list);

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_STORY_PLAY_H_
