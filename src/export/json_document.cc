// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/json_document.h"

#include <cstring>

#include "export/words.h"
#include "quill/condact.h"
#include "quill/connections.h"
#include "quill/objects.h"
#include "quill/running_state.h"
#include "quill/texts.h"
#include "quill/vocabulary.h"
#include "text/reader_text.h"

namespace dorvane::exports {

using Json = nlohmann::ordered_json;

namespace {

// Everything the document needs while it is built: the game and the
// indexes that grow as texts and words are looked up.
struct Builder {
  // The game is held by reference, so it must outlive the builder. Each section of the document
  // takes the same Builder, and so works with the same token table and word index.
  explicit Builder(const quill::Game& game) : game(game), tokens(game), words(game) {}
  const quill::Game& game;
  quill::TokenTable tokens;
  quill::WordIndex words;
  // One budget for the whole document: addText passes it with each text, so what it counts runs on
  // across locations, objects, messages and system messages.
  text::TextBudget budget;
};

// A text's fields, added to the object that holds it.
void addText(Builder& b, Json& holder, uint16_t address) {
  const text::ReaderText text = text::readerText(b.game, b.tokens, address, &b.budget);
  holder["address"] = address;
  holder["text"] = text.text;
  // Made an array from the start, so that a text without controls gives [] and not the null of an
  // untouched Json.
  Json controls = Json::array();
  for (const text::TextControl& c : text.controls) {
    Json control = {{"at", c.at}, {"control", c.control}};
    // A negative value means the control has no parameter, and the key is then left out. Zero is a
    // real value and is written.
    if (c.value >= 0)
      control["value"] = c.value;
    controls.push_back(std::move(control));
  }
  holder["controls"] = std::move(controls);
}

// Reads texts numbered 0 to count - 1. The number goes through a uint8_t, so count must not pass
// 256; a count of 0 gives an empty array.
Json textTable(Builder& b, uint16_t table, int count) {
  Json texts = Json::array();
  for (int n = 0; n < count; ++n) {
    Json text = {{"number", n}};
    addText(b, text, quill::textAddress(b.game, table, static_cast<uint8_t>(n)));
    texts.push_back(std::move(text));
  }
  return texts;
}

// The word that names `number`, or null when no entry carries it.
Json wordReference(Builder& b, uint8_t number) {
  // An unknown number is no error: the number itself is still written beside the null word, so
  // nothing from the database is lost.
  const std::optional<std::string> word = wordOf(b.game, b.words, number);
  return {{"number", number}, {"word", word ? Json(*word) : Json(nullptr)}};
}
// Null for an unnamed opcode.
Json stepName(const char* name) {
  // Only the first character is tested, so `name` must point at a string, be it an empty one. The
  // nullptr returned becomes a JSON null.
  if (*name == '\0')
    return nullptr;
  return name;
}

// Takes the step's parameters off `walk`, so it must be called while the walk still stands on `s`,
// before the next step is asked for. With s.params at 2, parameter() is called twice and the
// values keep their order.
Json step(quill::StepWalk& walk, const quill::Step& s, const char* name) {
  Json parameters = Json::array();
  for (int i = 0; i < s.params; ++i)
    parameters.push_back(walk.parameter());
  return {{"address", s.address}, {"opcode", s.opcode}, {"name", stepName(name)},
          {"parameters", std::move(parameters)}};
}

Json condActTable(Builder& b, uint16_t table) {
  Json entries = Json::array();
  for (quill::EntryWalk entry(b.game, table); !entry.atEnd(); entry.next()) {
    Json e = {{"address", entry.address()},
              {"verb", wordReference(b, entry.verb())},
              {"noun", wordReference(b, entry.noun())}};
    Json conditions = Json::array();
    Json actions = Json::array();
    // One walk serves both lists, and the actions are reached by running the conditions out first;
    // the two loops below cannot change places.
    quill::StepWalk walk(b.game, entry.list());
    quill::Step s;
    while (walk.nextCondition(s))
      conditions.push_back(step(walk, s, quill::conditionInfo(s.opcode).name));
    // An action's name is asked of the game, while a condition's follows from its opcode alone.
    while (walk.nextAction(s))
      actions.push_back(step(walk, s, b.game.action(s.opcode).name));
    e["conditions"] = std::move(conditions);
    e["actions"] = std::move(actions);
    entries.push_back(std::move(e));
  }
  return entries;
}

Json connectionsFrom(Builder& b, uint8_t location) {
  Json exits = Json::array();
  for (quill::ConnectionWalk walk(b.game, quill::connectionsOf(b.game, location)); !walk.atEnd();
       walk.next()) {
    // The destination is written as the database has it, without a check against the location
    // count.
    exits.push_back({{"word", wordReference(b, walk.word())}, {"to", walk.destination()}});
  }
  return exits;
}

Json locations(Builder& b) {
  const quill::DatabaseHeader& h = b.game.header;
  Json all = Json::array();
  for (int n = 0; n < h.locationCount; ++n) {
    Json location = {{"number", n}};
    addText(b, location, quill::textAddress(b.game, h.locationTextTable, static_cast<uint8_t>(n)));
    // The address of the connection list itself, the same one connectionsFrom starts walking at.
    location["connectionsAddress"] = quill::connectionsOf(b.game, static_cast<uint8_t>(n));
    location["connections"] = connectionsFrom(b, static_cast<uint8_t>(n));
    all.push_back(std::move(location));
  }
  return all;
}

// The three special codes are tested before the range, so they win whatever the location count is.
// For any other value with 30 locations, 29 gives "location" and 30 gives "invalid".
const char* startKind(uint8_t start, uint8_t locationCount) {
  switch (start) {
    case quill::kNotCreated: return "notCreated";
    case quill::kWorn: return "worn";
    case quill::kCarried: return "carried";
  }
  return start < locationCount ? "location" : "invalid";
}

Json objects(Builder& b) {
  const quill::DatabaseHeader& h = b.game.header;
  const bool words = b.game.layoutTraits().listsObjectWords;
  Json all = Json::array();
  for (int n = 0; n < h.objectCount; ++n) {
    Json object = {{"number", n}};
    addText(b, object, quill::textAddress(b.game, h.objectTextTable, static_cast<uint8_t>(n)));
    const uint8_t start = quill::objectStart(b.game, n);
    object["start"] = start;
    object["startKind"] = startKind(start, h.locationCount);
    // Two kinds of null are kept apart: a layout that lists no object words gives a null here,
    // while a listed number without a vocabulary entry gives an object whose own "word" is null.
    object["word"] = words ? wordReference(b, quill::objectWord(b.game, n)) : Json(nullptr);
    all.push_back(std::move(object));
  }
  return all;
}

// Kept apart from textTable because these addresses come from systemMessageAddress, not from a
// table address and a number.
Json systemMessages(Builder& b) {
  const int count = b.game.header.systemMessageCount;
  Json all = Json::array();
  for (int n = 0; n < count; ++n) {
    Json message = {{"number", n}};
    addText(b, message, quill::systemMessageAddress(b.game, static_cast<uint8_t>(n)));
    all.push_back(std::move(message));
  }
  return all;
}

// Entries keep the order of the walk and none are merged, so words that share a number each get an
// object of their own.
Json vocabulary(Builder& b) {
  Json all = Json::array();
  for (quill::VocabularyWalk entry(b.game); !entry.atEnd(); entry.next())
    all.push_back({{"address", entry.address()},
                   {"word", entryLetters(b.game, entry)},
                   {"number", entry.number()}});
  return all;
}

// The 21 graphics A to U, eight rows of eight pixels each, bit 7 leftmost.
Json graphics(const quill::Game& game) {
  // The base is read from the variable in the game's memory, so graphics that the game has moved
  // are found where it put them.
  const uint16_t base = game.peekWord(quill::kUdgVariable);
  Json all = Json::array();
  // For k = 2 the character is C, the code 146, and the rows are the bytes from base + 16 to base
  // + 23. The casts to uint16_t wrap an address past 0xFFFF round to 0.
  for (int k = 0; k < 21; ++k) {
    Json rows = Json::array();
    for (int row = 0; row < 8; ++row)
      rows.push_back(game.peekByte(static_cast<uint16_t>(base + 8 * k + row)));
    all.push_back({{"character", std::string(1, static_cast<char>('A' + k))},
                   {"code", 144 + k},
                   {"address", static_cast<uint16_t>(base + 8 * k)},
                   {"rows", std::move(rows)}});
  }
  return all;
}

// The snapshot's state, when it is consistent with the database.
Json state(const quill::Game& game, const quill::StateReading& reading) {
  const quill::RunningState& state = reading.state;
  Json objects = Json::array();
  // These are the objects' places at the moment of the snapshot, where the "objects" section has
  // their starting places; startKind names both in the same terms.
  for (size_t n = 0; n < state.objects.size(); ++n)
    objects.push_back({{"number", n},
                       {"location", state.objects[n]},
                       {"kind", startKind(state.objects[n], game.header.locationCount)}});
  // A reading can be consistent without being at the start, which is why the verdict is written as
  // a flag of its own.
  return {{"address", game.machineTraits().stateAddress},
          {"atStart", reading.verdict == quill::StateVerdict::AtStart},
          {"location", state.location()},
          {"turns", state.turns()},
          {"flags", state.flags},
          {"objects", std::move(objects)}};
}

Json header(const quill::Game& game) {
  const quill::DatabaseHeader& h = game.header;
  const quill::HeaderOffsets& offsets = game.layoutTraits().header;
  Json tables = {{"response", h.responseTable},
                 {"process", h.processTable},
                 {"objectTexts", h.objectTextTable},
                 {"locationTexts", h.locationTextTable},
                 {"messageTexts", h.messageTextTable},
                 {"systemMessages", h.systemMessageTable},
                 {"connections", h.connectionTable},
                 {"vocabulary", h.vocabulary},
                 {"objectStarts", h.objectStartTable}};
  // A negative offset means the layout's header has no such table. The key is then left out, so
  // that a reader does not take the field for an address.
  if (offsets.objectWordTable >= 0)
    tables["objectWords"] = h.objectWordTable;
  if (offsets.tokenTable >= 0)
    tables["tokens"] = h.tokenTable;
  if (game.machine == formats::Machine::Spectrum)
    tables["graphics"] = game.peekWord(quill::kUdgVariable);
  return {{"address", h.headerAddress},
          {"pointerBase", h.pointerBase},
          {"carryLimit", h.carryLimit},
          {"objectCount", h.objectCount},
          {"locationCount", h.locationCount},
          {"messageCount", h.messageCount},
          {"systemMessageCount", h.systemMessageCount},
          {"tables", std::move(tables)}};
}

}  // namespace

Json databaseDocument(const quill::Game& game, const ExportSource& source) {
  Builder b(game);
  const quill::DatabaseHeader& h = game.header;
  // ordered_json keeps the order of insertion, so the order of these keys and of the assignments
  // below is the order in the written document, with the version first.
  Json doc = {{"dorvaneExport", kDocumentVersion},
              {"source", {{"file", source.file},
                          {"format", source.format},
                          {"program", source.program}}},
              {"machine", game.machineTraits().key},
              {"layout", game.layoutTraits().name},
              {"header", header(game)}};
  doc["locations"] = locations(b);
  doc["objects"] = objects(b);
  doc["messages"] = textTable(b, h.messageTextTable, h.messageCount);
  doc["systemMessages"] = systemMessages(b);
  doc["vocabulary"] = vocabulary(b);
  doc["responseTable"] = condActTable(b, h.responseTable);
  doc["processTable"] = condActTable(b, h.processTable);
  // On other machines the key stays, with null; "state" below is instead missing altogether when
  // there is no consistent reading.
  doc["graphics"] = game.machine == formats::Machine::Spectrum ? graphics(game) : Json(nullptr);
  const quill::StateReading reading = quill::readRunningState(game);
  if (reading.consistent())
    doc["state"] = state(game, reading);
  return doc;
}

}  // namespace dorvane::exports
