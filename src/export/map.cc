// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/map.h"

#include <optional>
#include <vector>

#include "export/words.h"
#include "quill/condact.h"
#include "quill/connections.h"
#include "quill/texts.h"
#include "quill/vocabulary.h"
#include "text/reader_text.h"

namespace dorvane::exports {

namespace {

// Labels stay short enough for a node of a legible graph.
const size_t kLabelWidth = 32;

// Code points, not bytes: the text is UTF-8.
size_t characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    n += (c & 0xC0) != 0x80;
  return n;
}

struct MapBuilder {
  explicit MapBuilder(const quill::Game& game) : game(game), tokens(game), words(game) {}
  const quill::Game& game;
  quill::TokenTable tokens;
  quill::WordIndex words;
  text::TextBudget budget;
  std::string dot;
};

std::string wordText(MapBuilder& m, uint8_t number) {
  return wordOf(m.game, m.words, number).value_or("");
}

// An entry's words as a label: "*" for the any-word 255 that no entry
// names, the number for another word without an entry.
std::string entryWords(MapBuilder& m, uint8_t verb, uint8_t noun) {
  std::string label;
  for (uint8_t number : {verb, noun}) {
    std::string word = wordText(m, number);
    if (word.empty())
      word = number == quill::kAnyWord ? "*" : std::to_string(number);
    if (!label.empty())
      label += ' ';
    label += word;
  }
  return label;
}

// Appended rather than "l" + string: g++ 12 at -O3 warns (falsely,
// -Wrestrict) about a literal added to a temporary string.
std::string node(int location) {
  std::string name = "l";
  name += std::to_string(location);
  return name;
}

void addNodes(MapBuilder& m) {
  const quill::DatabaseHeader& h = m.game.header;
  for (int n = 0; n < h.locationCount; ++n) {
    const text::ReaderText text = text::readerText(
        m.game, m.tokens,
        quill::textAddress(m.game, h.locationTextTable, static_cast<uint8_t>(n)),
        &m.budget);
    m.dot += "  " + node(n) +
             " [label=" + dotString(nodeLabel(n, text::shownLines(text), kLabelWidth)) +
             "];\n";
  }
}

void addConnections(MapBuilder& m) {
  const quill::DatabaseHeader& h = m.game.header;
  for (int n = 0; n < h.locationCount; ++n) {
    for (quill::ConnectionWalk walk(m.game, quill::connectionsOf(m.game, static_cast<uint8_t>(n)));
         !walk.atEnd(); walk.next()) {
      std::string word = wordText(m, walk.word());
      if (word.empty())
        word = std::to_string(walk.word());
      m.dot += "  " + node(n) + " -> " + node(walk.destination()) +
               " [label=" + dotString(word) + "];\n";
    }
  }
}

// The response table's GOTOs, from the location an AT condition of the
// same entry names; an entry without one may be done anywhere, and its
// edge starts at a node of its own.
void addGotos(MapBuilder& m) {
  const int gotoOpcode = quill::opcodeOf(m.game.layout, quill::Action::Goto);
  bool anywhere = false;
  std::string edges;
  for (quill::EntryWalk entry(m.game, m.game.header.responseTable); !entry.atEnd(); entry.next()) {
    quill::StepWalk walk(m.game, entry.list());
    quill::Step s;
    std::vector<int> from;
    while (walk.nextCondition(s)) {
      if (quill::conditionInfo(s.opcode).condition == quill::Condition::At)
        from.push_back(walk.parameter());
    }
    std::vector<int> to;
    while (walk.nextAction(s)) {
      if (s.opcode == gotoOpcode)
        to.push_back(walk.parameter());
    }
    if (to.empty())
      continue;
    const std::string label = dotString(entryWords(m, entry.verb(), entry.noun()));
    auto edge = [&](const std::string& source, int destination) {
      edges += "  " + source + " -> " + node(destination) +
               " [style=dashed, label=" + label + "];\n";
    };
    for (int destination : to) {
      if (from.empty()) {
        anywhere = true;
        edge("anywhere", destination);
      }
      for (int source : from)
        edge(node(source), destination);
    }
  }
  if (anywhere)
    m.dot += "  anywhere [label=\"anywhere\", shape=plaintext];\n";
  m.dot += edges;
}

}  // namespace

std::string nodeLabel(int number, const std::vector<std::string>& lines, size_t width) {
  const std::string text = lines.empty() ? "" : lines[0];
  std::string label;
  size_t at = 0;
  // A text padded to its screen's width goes on past its first line.
  bool cut = lines.size() > 1;
  while (at < text.size()) {
    const size_t space = text.find(' ', at);
    const size_t end = space == std::string::npos ? text.size() : space;
    const std::string word = text.substr(at, end - at);
    at = end == text.size() ? end : end + 1;
    if (word.empty())
      continue;
    if (!label.empty() && characters(label) + 1 + characters(word) > width) {
      cut = true;
      break;
    }
    label += (label.empty() ? "" : " ") + word;
  }
  if (label.ends_with("...") || label.ends_with("…"))
    cut = false;
  std::string result = std::to_string(number);
  if (!label.empty())
    result += "\n" + label + (cut ? "…" : "");
  return result;
}

std::string dotString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      default: quoted += c;
    }
  }
  return quoted + "\"";
}

std::string mapGraph(const quill::Game& game) {
  MapBuilder m(game);
  m.dot = "digraph locations {\n  node [shape=box];\n";
  addNodes(m);
  addConnections(m);
  addGotos(m);
  m.dot += "}\n";
  return m.dot;
}

}  // namespace dorvane::exports
