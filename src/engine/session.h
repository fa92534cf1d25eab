// SPDX-License-Identifier: GPL-3.0-or-later
// One game in play: the database, the state, the screen between the texts
// and the console, and what the player asked for on the command line.
// Every part of the engine takes a Session by reference.
#ifndef DORVANE_ENGINE_SESSION_H_
#define DORVANE_ENGINE_SESSION_H_

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "base/random.h"
#include "engine/console.h"
#include "engine/state.h"
#include "quill/game.h"
#include "text/output_file.h"
#include "text/output_stream.h"
#include "text/plain_text.h"
#include "text/printer.h"
#include "text/screen.h"
#include "text/text_budget.h"

namespace dorvane::engine {

struct EngineOptions {
  int width = 0;            // of the screen; 0: the machine's
  bool reflow = false;
  int reflowWidth = 80;     // the width paragraphs are wrapped to
  /// The width to follow, read again after each line and key the player
  /// gives, so that a resized terminal takes effect with what comes next;
  /// 0 or unset: the width stays.
  std::function<int()> currentWidth;
  bool unicode = false;  // the machine's characters in UTF-8 (text/charset.h)
  std::string saveName = "game.sav";  // what SAVE and LOAD offer
  std::string programName;            // the program, named in its messages
  std::string gamePath;  // the game's file, which no save or transcript replaces
};

/// A file that receives a copy of everything shown, emptied at its first
/// byte.  One that a stopped run leaves gets what was shown before the stop.
struct TranscriptFile {
  ~TranscriptFile();
  text::OutputFile file;
  text::OutputStream& stream() const { return *file.stream(); }
};

/// The last turns, for #undo.
const size_t kUndoTurns = 100;

/// The frames a game may run without reading a line before it is taken to
/// loop: a game's own waits and descriptions take a few.
const int kFramesWithoutInput = 10000;

struct UndoPoint {
  State state;
  uint32_t random;
};

struct Session {
  Session(const quill::Game& game, Console& console, const EngineOptions& options,
          FILE* warnings);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const quill::Game& game;
  Console& console;
  EngineOptions options;
  FILE* warnings;  // the one warning about opcodes the layout lacks

  // Texts are laid out on the screen into `laidOut`, then shown.
  std::string laidOut;
  std::unique_ptr<text::LineLayout> layout;
  text::Screen screen;
  text::PlainText plain;  // onto the screen
  text::Printer printer;

  State state;
  base::Random random;
  bool describePending = true;
  bool warnedUnknown = false;
  std::deque<UndoPoint> undo;
  std::unique_ptr<TranscriptFile> transcript;

  // What the game may show before it next reads a line, and the frames it
  // has run since it read one: a game that loops without asking for input
  // is stopped, not left to fill memory or the screen for ever.
  text::TextBudget budget;
  int framesWithoutInput = 0;

  // What is being read from the database, for the report of an address
  // outside memory: "message" and 12, "the response table" and -1.
  const char* reading = "the database header";
  int readingNumber = -1;
};

/// Names what `s` is reading.
inline void nowReading(Session& s, const char* what, int number = -1) {
  s.reading = what;
  s.readingNumber = number;
}

/// "address 0xc000 outside memory while reading message 12\n".
std::string readFaultReport(const Session& s, uint16_t address);

/// "message 12 expands to more than 65536 characters and controls, more
/// than any game holds\n", or the game shows more than the run's bound
/// without reading a line.
std::string tooLongReport(const Session& s, const text::TextTooLong& fault);

/// A line was read: the game may show as much again before the next.
void lineRead(Session& s);

/// Writes what the screen holds to the console and the transcript: the
/// machine's characters in ASCII or, for a player in a UTF-8 locale, in
/// Unicode (text/charset.h).
void show(Session& s);

/// The same for the engine's own words, which hold no machine's
/// characters: whatever they hold (a file name) is written as it is.
void showAsItIs(Session& s);

/// Takes up the width to follow (EngineOptions::currentWidth), once the
/// player has answered and before the game goes on.
void followWidth(Session& s);

/// Copies text that the console showed by itself (a prompt, a command) to
/// the transcript.
void recordInTranscript(Session& s, const std::string& text);

/// Opens `path` as the transcript, closing any other; false, with the
/// line that says why in `error`, when it cannot be opened or it is the
/// game's own file.
bool openTranscript(Session& s, const std::string& path, std::string& error);

/// Closes the transcript at the end of a game: a failure, or a file
/// removed while it was written, stops the run.
void closeTranscript(Session& s);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_SESSION_H_
