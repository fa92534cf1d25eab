// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/game_words.h"

#include <set>
#include <utility>
#include <vector>

#include "quill/texts.h"
#include "quill/vocabulary.h"
#include "text/screen.h"
#include "text/shown_text.h"
#include "text/text_budget.h"

namespace dorvane::text {

namespace {

// Collects the words a game shows whole and works out how its author treated the screen's edge.
// gameWords lays out each stored text through a LineRecorder and hands the finished lines to a
// Gathering, which keeps the uncut words and, for each break between two letters, the pieces on
// either side. Short vocabulary entries are added next, and the habit comes last because it looks
// those pieces up in the full word set. InvalidAddress is caught at each stage, so the words found
// elsewhere still count.
bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The apostrophe counts so that "don't" stays one run; wordOf later trims those that only quote.
bool isWordCharacter(char c) {
  return isLetter(c) || c == '\'';
}

// Apostrophes inside stay: "'don't'" becomes "don't". A run of nothing but apostrophes comes out
// empty.
std::string_view withoutQuotes(std::string_view s) {
  while (!s.empty() && s.front() == '\'')
    s.remove_prefix(1);
  while (!s.empty() && s.back() == '\'')
    s.remove_suffix(1);
  return s;
}

// The flag tells how this line ends; whether its start was cut is read from the line before it.
struct ScreenLine {
  std::string text;
  bool soft = false;  // the screen broke it at its width
};

// Text may arrive in several pieces, which line_ joins until the line ends. Call end() after the
// layout, or a last line without a line end is lost.
class LineRecorder final : public LineLayout {
 public:
  explicit LineRecorder(std::vector<ScreenLine>& lines) : lines_(lines) {}
  void text(std::string_view piece) override { line_.append(piece); }
  void lineEnd(bool soft) override {
    lines_.push_back({std::move(line_), soft});
    // A moved-from string has no specified content, so it is emptied before the next line.
    line_.clear();
  }
  void show() override {}
  // The text's last line, as a screen cleared after it ends it.
  void end() {
    if (!line_.empty())
      lineEnd(false);
  }

 private:
  std::vector<ScreenLine>& lines_;
  std::string line_;
};

// The text at `at` alone on the machine's screen, as the engine prints it.
// Throws InvalidAddress when it runs outside memory.
void layOut(const quill::Game& game, uint16_t at, std::vector<ScreenLine>& lines) {
  LineRecorder recorder(lines);
  // When this throws, the lines already ended stay in `lines`, and gameWords still counts their
  // characters.
  layOutText(game, at, game.machineTraits().screenWidth, recorder);
  recorder.end();
}

// Every stored text's address, each once.
std::set<uint16_t> textAddresses(const quill::Game& game) {
  // Entries may share an address. The set merges them, so the edges of a shared text count once
  // towards the habit.
  std::set<uint16_t> addresses;
  // Takes a callable rather than an address so that the lookup itself runs inside the try: one bad
  // entry is skipped and the rest are still read.
  const auto add = [&](auto address) {
    try {
      addresses.insert(address());
    } catch (const base::InvalidAddress&) {
    }
  };
  const quill::DatabaseHeader& h = game.header;
  const auto table = [&](uint16_t at, int count) {
    for (int n = 0; n < count; ++n)
      add([&] { return quill::textAddress(game, at, static_cast<uint8_t>(n)); });
  };
  table(h.locationTextTable, h.locationCount);
  table(h.objectTextTable, h.objectCount);
  table(h.messageTextTable, h.messageCount);
  for (int n = 0; n < h.systemMessageCount; ++n)
    add([&] { return quill::systemMessageAddress(game, static_cast<uint8_t>(n)); });
  return addresses;
}

class Gathering {
 public:
  explicit Gathering(GameWords& g) : g_(g) {}

  // With a soft line "THE LAM" followed by "P IS", "the" and "is" are kept as words, while "lam"
  // and "p" are dropped as cut and go to edges_ as a pair.
  void addText(const std::vector<ScreenLine>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const ScreenLine& line = lines[i];
      const ScreenLine* next = i + 1 < lines.size() ? &lines[i + 1] : nullptr;
      const bool cutBefore = i > 0 && lines[i - 1].soft && endsInWord(lines[i - 1].text);
      const bool cutAfter = line.soft && next != nullptr && beginsWithWord(next->text);
      addRuns(line.text, cutBefore, cutAfter);
      // Stricter than the cut tests above: an apostrophe at the edge cuts the run but gives no
      // pair to judge.
      if (line.soft && next != nullptr && !line.text.empty() && !next->text.empty() &&
          isLetter(line.text.back()) && isLetter(next->text.front()))
        edges_.push_back(piecesAt(line.text, next->text));
    }
  }

  void addVocabulary(const quill::Game& game) {
    try {
      for (quill::VocabularyWalk entry(game); !entry.atEnd(); entry.next()) {
        std::string letters;
        for (int i = 0; i < 4; ++i) {
          const char c = static_cast<char>(quill::parsedLetter(entry.storedLetter(i)));
          // A blank pads a word shorter than four letters, so the first one ends it.
          if (c == ' ')
            break;
          letters += c;
        }
        // "LAMP" fills all four places and is left out, as it could be the start of a longer word;
        // "IN" is kept. An entry with a digit or sign is no word here either.
        bool whole = !letters.empty() && letters.size() < 4;
        for (char c : letters)
          whole = whole && isLetter(c);
        if (whole)
          add(letters);
      }
    } catch (const base::InvalidAddress&) {
      // The words read so far stand.
    }
  }

  // Needs every word first: an edge is judged by words from anywhere.
  void findHabit() {
    int blanks = 0, splits = 0;
    for (const EdgePieces& e : edges_) {
      const bool whole = g_.has(e.before + e.after);
      const bool parts = g_.hasPart(e.before) && g_.hasPart(e.after);
      // "the" and "door" known but not "thedoor" counts as a blank left out; "lamp" known but not
      // "lam" counts as a split. When both readings or neither hold, the edge proves nothing.
      if (whole != parts)
        ++(parts ? blanks : splits);
    }
    if (blanks + splits < 3)
      return;
    // Five blanks against one split settle it, since 5 > 3; three against two leave the habit at
    // None.
    if (blanks > 3 * splits)
      g_.habit = EdgeHabit::LeavesOutBlanks;
    else if (splits > 3 * blanks)
      g_.habit = EdgeHabit::SplitsWords;
  }

 private:
  static bool endsInWord(const std::string& s) {
    return !s.empty() && isWordCharacter(s.back());
  }
  static bool beginsWithWord(const std::string& s) {
    return !s.empty() && isWordCharacter(s.front());
  }

  void add(std::string_view run) {
    std::string word = wordOf(run);
    if (!word.empty() && !g_.has(word))
      g_.words.insert(std::move(word));
  }

  void addRuns(std::string_view line, bool cutBefore, bool cutAfter) {
    for (std::string_view run : wordRuns(line)) {
      // The runs are views into `line`, so comparing pointers shows which of them touch its ends.
      // A run that fills the whole line is both first and last, and a cut on either side drops it.
      const bool first = run.data() == line.data();
      const bool last = run.data() + run.size() == line.data() + line.size();
      if (!(first && cutBefore) && !(last && cutAfter))
        add(run);
    }
  }

  GameWords& g_;
  std::vector<EdgePieces> edges_;  // between two letters
};

}  // namespace

bool GameWords::hasPart(std::string_view word) const {
  return (word.size() > 1 || word == "a" || word == "i") && has(word);
}

// The views point into the caller's characters and are valid only as long as those are.
std::vector<std::string_view> wordRuns(std::string_view line) {
  std::vector<std::string_view> runs;
  for (size_t i = 0; i < line.size();) {
    if (!isWordCharacter(line[i])) {
      ++i;
      continue;
    }
    const size_t from = i;
    while (i < line.size() && isWordCharacter(line[i]))
      ++i;
    runs.push_back(line.substr(from, i - from));
  }
  return runs;
}

std::string wordOf(std::string_view run) {
  std::string word(withoutQuotes(run));
  for (char& c : word)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return word;
}

// Scans outwards from the edge: "you can't s" and "ee it" give "s" and "ee". A side with no word
// character at the edge gives an empty piece.
EdgePieces piecesAt(std::string_view before, std::string_view after) {
  size_t from = before.size();
  while (from > 0 && isWordCharacter(before[from - 1]))
    --from;
  size_t to = 0;
  while (to < after.size() && isWordCharacter(after[to]))
    ++to;
  return {wordOf(before.substr(from)), wordOf(after.substr(0, to))};
}

GameWords gameWords(const quill::Game& game) {
  GameWords g;
  Gathering gathering(g);
  // Texts that lie one after another show a few characters for each byte
  // of memory (a real game's all of them, fewer than one), but texts that
  // overlap and run on to its end could ask for a thousand times as many.
  const size_t limit = kCharactersPerByte * game.memory.length;
  size_t shown = 0;
  std::vector<ScreenLine> lines;
  for (uint16_t at : textAddresses(game)) {
    // Tested before each text, so the one that crosses the limit is still finished and its words
    // count.
    if (shown > limit)
      break;
    lines.clear();
    bool whole = true;
    try {
      layOut(game, at, lines);
    } catch (const base::InvalidAddress&) {
      whole = false;
    } catch (const TextTooLong&) {
      whole = false;
    }
    // A text that failed counts too, because laying it out cost the same work.
    for (const ScreenLine& line : lines)
      shown += line.text.size();
    if (whole)
      gathering.addText(lines);
  }
  gathering.addVocabulary(game);
  gathering.findHabit();
  return g;
}

}  // namespace dorvane::text
