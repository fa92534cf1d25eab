// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/memory.h"
#include "base/stop.h"
#include "text/charset.h"
#include "text/reflow.h"

namespace dorvane::engine {

namespace {

// Both layouts are given `out`, the session's laidOut, which must therefore outlive them; Session
// declares it before the layout.
std::unique_ptr<text::LineLayout> makeLayout(const quill::Game& game, std::string& out,
                                             const EngineOptions& o) {
  if (o.reflow)
    return std::make_unique<text::Reflow>(out, static_cast<size_t>(o.reflowWidth),
                                          text::gameWords(game));
  return std::make_unique<text::PlainLines>(out);
}

int widthFor(const quill::Game& game, const EngineOptions& o) {
  return o.width > 0 ? o.width : game.machineTraits().screenWidth;
}

}  // namespace

// A destructor must not let an exception out, so a RunStop from the last flush is swallowed. The
// stream is tested first, because a TranscriptFile whose open failed is destroyed as well.
TranscriptFile::~TranscriptFile() {
  if (file.stream() && !file.stream()->failed()) {
    try {
      file.stream()->flush();
    } catch (const base::RunStop&) {
    }
  }
}

// Members are built in the order they are declared, each on the one before: laidOut, layout,
// screen, plain, printer.
Session::Session(const quill::Game& game, Console& console, const EngineOptions& options,
                 FILE* warnings)
    : game(game),
      console(console),
      options(options),
      warnings(warnings),
      layout(makeLayout(game, laidOut, options)),
      screen(*layout, widthFor(game, options), game.machineTraits().textRows),
      plain(screen, true),
      printer(game, plain) {
  // The budget is declared after `plain`, so the two are joined here. The pointer leads into this
  // very Session, one reason it must not be copied.
  plain.budget = &budget;
}

// Resets both guards against a game that loops: the text it may still show and the frames counted
// by countFrame.
void lineRead(Session& s) {
  s.budget.left = text::kMaxRunTextLength;
  s.framesWithoutInput = 0;
}

namespace {

void write(Session& s, bool machineCharacters) {
  // Brings what the screen still holds into laidOut, so it must come before the test for
  // emptiness.
  s.screen.show();
  if (s.laidOut.empty())
    return;
  // Converted before either copy is written, so that the console and the transcript get the same
  // bytes.
  if (machineCharacters && s.options.unicode)
    s.laidOut = text::inUnicode(s.game.machine, s.laidOut);
  else if (machineCharacters)
    text::inAscii(s.laidOut);
  s.console.write(s.laidOut);
  if (s.transcript)
    s.transcript->stream().write(s.laidOut.data(), s.laidOut.size());
  // Emptied so that the next call does not write the same text again.
  s.laidOut.clear();
}

}  // namespace

void show(Session& s) {
  write(s, true);
}

void showAsItIs(Session& s) {
  write(s, false);
}

void followWidth(Session& s) {
  // Calling an unset std::function would throw.
  if (!s.options.currentWidth)
    return;
  if (const int width = s.options.currentWidth(); width > 0)
    s.layout->wrapAt(static_cast<size_t>(width));
}

void recordInTranscript(Session& s, const std::string& text) {
  if (s.transcript)
    s.transcript->stream().write(text.data(), text.size());
}

bool openTranscript(Session& s, const std::string& path, std::string& error) {
  if (text::sameFile(s.options.gamePath, path)) {
    error = text::inputFileRefusal(path);
    return false;
  }
  // The new file is opened before the old one is let go, so a failed #transcript leaves the
  // current transcript running.
  auto transcript = std::make_unique<TranscriptFile>();
  if (const int err = transcript->file.tryOpen(path, text::Emptying::AtFirstByte)) {
    error = "Cannot write " + path + ": " + strerror(err);
    return false;
  }
  // Destroys any earlier TranscriptFile, whose destructor flushes what it still holds.
  s.transcript = std::move(transcript);
  return true;
}

void closeTranscript(Session& s) {
  if (!s.transcript)
    return;
  try {
    s.transcript->file.close();
  } catch (const base::RunStop& stop) {
    // Stops the run again with the same exit code, now with the program's name before the message.
    base::stopRun(stop.exitCode, s.options.programName + ": " + stop.message);
  }
}

// Appended piece by piece: g++ 12 warns falsely (-Wstringop-overflow, in
// Release builds) about a literal added to a temporary string.
std::string tooLongReport(const Session& s, const text::TextTooLong& fault) {
  std::string report;
  // Two bounds exist: one on everything shown between two lines of input, the other on a single
  // text, which is named from `reading`.
  if (fault.wholeRun) {
    report = "the game shows more than ";
    report += std::to_string(text::kMaxRunTextLength);
    report += " characters and controls without asking for input\n";
    return report;
  }
  report = s.reading;
  // -1 means that what is read has no number: 12 gives "message 12", -1 just "the response table".
  if (s.readingNumber >= 0) {
    report += ' ';
    report += std::to_string(s.readingNumber);
  }
  report += " expands to more than ";
  report += std::to_string(text::kMaxTextLength);
  report += " characters and controls, more than any game holds\n";
  return report;
}

std::string readFaultReport(const Session& s, uint16_t address) {
  return describe(quill::OutsideRead{
             .address = address, .what = s.reading, .number = s.readingNumber}) +
         "\n";
}

}  // namespace dorvane::engine
