// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/meta.h"

#include <cctype>
#include <cstdio>

#include "engine/describe.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/save_file.h"
#include "quill/objects.h"

namespace dorvane::engine {

// Each line fits the narrowest screen.
const char* const kMetaHelp[] = {
    "#undo: back one turn",
    "#save FILE: save the game",
    "#restore FILE: back to a save",
    "#restart: start again",
    "#transcript FILE: copy to FILE",
    "#flags, #objects: the state",
    "#quit: leave the game",
    "#help: this list",
    nullptr,
};

namespace {

void answer(Session& s, const std::string& text) {
  printString(s, text);
  newline(s);
}

// Drops the oldest point once the list passes kUndoTurns: with 100 kept, the 101st push discards
// the first. The back of the list is the point #undo takes.
void remember(Session& s, const UndoPoint& point) {
  s.undo.push_back(point);
  if (s.undo.size() > kUndoTurns)
    s.undo.pop_front();
}

// Four flags to a line, which fits every machine's screen.
void showFlags(Session& s) {
  // Row 2, for example, shows flags 8 to 11. The first field takes 6 characters and the other
  // three 8 with their gap, so a line is 30 wide.
  for (int row = 0; row < quill::kFlagCount / 4; ++row) {
    std::string line;
    for (int i = row * 4; i < row * 4 + 4; ++i) {
      char field[24];
      snprintf(field, sizeof field, "%s%2d:%3d", line.empty() ? "" : "  ", i,
               s.state.flags[static_cast<size_t>(i)]);
      line += field;
    }
    answer(s, line);
  }
}

// Three byte values mean something other than a location, so they are picked out first; the rest
// are printed as location numbers.
std::string whereIs(uint8_t at) {
  switch (at) {
    case quill::kNotCreated: return "not created";
    case quill::kWorn: return "worn";
    case quill::kCarried: return "carried";
  }
  return "at " + std::to_string(at);
}

void showObjects(Session& s) {
  for (int i = 0; i < s.state.objectCount; ++i) {
    char number[16];
    snprintf(number, sizeof number, "%3d ", i);
    printString(s, number + whereIs(s.state.objects[static_cast<size_t>(i)]) + ": ");
    displayObject(s, static_cast<uint8_t>(i));
    newline(s);
  }
}

Outcome runMetaCommand(Session& s, const std::string& line, UndoPoint& here) {
  size_t end = line.find(' ');
  std::string word = line.substr(0, end);
  // The cast keeps tolower defined for characters beyond ASCII, which a signed char holds as
  // negative values. The argument keeps its case.
  for (char& c : word)
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  std::string argument;
  if (end != std::string::npos) {
    // Spaces around the argument go and those inside it stay: "#SAVE  my game " gives "#save" and
    // "my game". With nothing but spaces after the word, the argument stays empty and counts as
    // missing.
    const size_t first = line.find_first_not_of(' ', end);
    if (first != std::string::npos)
      argument = line.substr(first, line.find_last_not_of(' ') - first + 1);
  }
  const bool needsFile = word == "#save" || word == "#restore" || word == "#transcript";
  if (needsFile && argument.empty()) {
    answer(s, word + " needs a file name.");
    return Outcome::Next;
  }

  if (word == "#undo") {
    if (s.undo.empty()) {
      answer(s, "There is nothing to undo.");
      return Outcome::Next;
    }
    // readCommand remembers `here` when the next command comes, so it must become the point gone
    // back to. Otherwise that command would push the undone position and a later #undo would
    // return to it.
    here = s.undo.back();
    s.undo.pop_back();
    s.state = here.state;
    // With the generator put back as well, the same command typed again draws the same random
    // numbers.
    s.random.state = here.random;
    describeLocation(s, false);
  } else if (word == "#save") {
    const std::string problem =
        writeSaveFile(argument, s.game, s.state, s.options.gamePath);
    answer(s, problem.empty() ? "Saved to " + argument + "." : problem);
  } else if (word == "#restore") {
    State loaded = s.state;
    const std::string problem =
        readSaveFile(argument, s.game, loaded, s.options.programName);
    if (!problem.empty()) {
      answer(s, problem);
      return Outcome::Next;
    }
    // Done after the file has been accepted, so a refused restore adds no undo point and a good
    // one can itself be undone.
    remember(s, here);
    s.state = loaded;
    return Outcome::Describe;
  } else if (word == "#restart") {
    remember(s, here);
    return Outcome::NewGame;
  } else if (word == "#transcript") {
    std::string problem;
    if (openTranscript(s, argument, problem))
      answer(s, "Writing a transcript to " + argument + ".");
    else
      answer(s, problem);
  } else if (word == "#flags") {
    showFlags(s);
  } else if (word == "#objects") {
    showObjects(s);
  } else if (word == "#quit") {
    return Outcome::Stop;
  } else if (word == "#help") {
    for (const char* const* help = kMetaHelp; *help != nullptr; ++help)
      answer(s, *help);
  } else {
    answer(s, word + "? See #help.");
  }
  return Outcome::Next;
}

}  // namespace

Outcome readCommand(Session& s, std::string& line) {
  // Taken before the first line is read, thus before answerCommand counts the turn or moves any
  // flag. Meta commands that return Next loop back to the prompt without using up a turn.
  UndoPoint here{s.state, s.random.state};
  for (;;) {
    std::optional<std::string> read = readCommandLine(s);
    if (!read)
      return Outcome::Stop;
    if (!read->starts_with('#')) {
      remember(s, here);
      line = *read;
      return Outcome::Next;
    }
    const Outcome o = runMetaCommand(s, *read, here);
    if (o != Outcome::Next)
      return o;
  }
}

}  // namespace dorvane::engine
