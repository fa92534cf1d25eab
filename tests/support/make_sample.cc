// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the sample adventure, "Gull Rock", as four snapshots: the same game
// in the early and the later Spectrum layout, for the Amstrad CPC and for
// the Commodore 64.  The golden listings in tests/golden/sample/ are the
// expected output for these files, so any change here means regenerating
// and re-reviewing them.
//
// Usage: make_sample OUTPUT_DIRECTORY
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/fixture_kinds.h"

using namespace dorvane::support;

namespace {

// The game is written as each kind of database, each to a file of its own.
const char* fileNameOf(Kind kind) {
  switch (kind) {
    case Kind::Early: return "sample.sna";
    case Kind::Later: return "sample-later.sna";
    case Kind::Cpc: return "sample-cpc.sna";
    case Kind::C64: return "sample-c64.vsf";
  }
  return "";
}

// Spectrum colour controls, each with its parameter byte.
std::string ink(char colour) { return {'\x10', colour}; }
std::string paper(char colour) { return {'\x11', colour}; }
std::string flash(char on) { return {'\x12', on}; }
std::string bright(char on) { return {'\x13', on}; }
const std::string kNewline = "\r";

// ---- The game ----------------------------------------------------------
//
// The keeper of the Gull Rock lighthouse has gone, and the player must
// light the great lamp before nightfall: take the oilskin coat from the sea
// cave (the rain keeps anyone without it off the cliff path), the key from
// the beach to open the lighthouse door, the brass lamp from the keeper's
// cottage, lit with the matches, to see in the dark cellar and tower, and
// the can of oil from the cellar for the great lamp.  Rowing out to sea
// ends the game lost.  tests/golden/sample/walkthrough.txt wins it.
//
// The exits that depend on something (the rain, the door, the dark) are
// entries of the response table, not connections: a game takes a
// location's connections before its response table.

// Word numbers.  Directions lie below 20; every other word is 20 or above.
enum : uint8_t {
  kNorth = 1, kSouth, kEast, kWest, kUp, kDown,
  kGet = 20, kDrop, kWear, kRemove, kLook, kInventory, kLight, kRead, kFill,
  kOpen, kRow, kQuit, kSave, kLoad, kScoreWord,
  kLampWord = 50, kMatchesWord, kCoatWord, kKeyWord, kLogWord, kOilWord,
  kBoatWord, kDoorWord, kLensWord,
  kAny = 255,
};

// Location numbers.
enum : uint8_t {
  kBeach, kPath, kTowerBase, kLampRoom, kMeadow, kCottage, kCellar, kCave,
  kAdrift,
};

// Object numbers.  Object 0 is the light in the dark.
enum : uint8_t {
  kLitLamp, kLamp, kMatches, kCoat, kKey, kLogbook, kOilCan, kBoat,
};

// Flags of the game's own, past the ones the engine counts down.  Flag 9
// counts down by itself while it is dark: the oil left in the lamp.
enum : uint8_t {
  kDark = 0, kLampOil = 9, kDoorOpen = 11, kLensFilled = 12, kWelcomed = 13,
  kLampScored = 14, kScore = 30, kTurns = 31,
};

std::vector<std::string> locations() {
  return {
      "You are on a shingle beach at the foot of " + ink(5) + "Gull Rock" +
          ink(0) + ". A path climbs up the cliff and a cave opens to the "
                   "west.",
      "You are on a windy cliff path. The lighthouse door is to the north, "
      "a stile leads east and the beach lies below.",
      "You are in the round base of the lighthouse. Iron stairs spiral up "
      "into the dark.",
      "You are in the lamp room at the top of the tower. The " + bright(1) +
          "great lens" + bright(0) + " waits, cold and dark.",
      "You are in a meadow of sea pinks. A cottage stands to the east.",
      "You are in the keeper's cottage. A ladder leads down through a "
      "trapdoor.",
      "You are in a damp cellar that smells of lamp oil.",
      "You are in a sea cave. " + ink(4) + "Green light" + ink(0) +
          " ripples on the walls.",
      "You are in the rowing boat, far out on the grey sea. There is no "
      "way back.",
  };
}

std::vector<std::vector<Fixture::Exit>> connections() {
  return {
      {{kWest, kCave}},                  // beach; up: the rain
      {{kDown, kBeach}, {kEast, kMeadow}},  // path; north: the door
      {{kUp, kLampRoom}},                // tower base; south: out of the dark
      {{kDown, kTowerBase}},             // lamp room
      {{kWest, kPath}, {kEast, kCottage}},  // meadow
      {{kWest, kMeadow}},                // cottage; down: into the dark
      {},                                // cellar; up: out of the dark
      {{kEast, kBeach}},                 // cave
      {},                                // adrift
  };
}

struct SampleObject {
  std::string text;
  uint8_t start;  // 252 not created, 253 worn, 254 carried
  uint8_t word;
};

std::vector<SampleObject> objects() {
  return {
      {"A brass lamp, " + bright(1) + "burning brightly" + bright(0), 252,
       kLampWord},
      {"A brass lamp", kCottage, kLampWord},
      {"A box of matches", 254, kMatchesWord},
      {"An oilskin coat", kCave, kCoatWord},
      {"A heavy iron key", kBeach, kKeyWord},
      {"The keeper's logbook", kCottage, kLogWord},
      {"A can of lamp oil", kCellar, kOilWord},
      {"A rowing boat with its oars shipped, ready to launch", kCave,
       kBoatWord},
  };
}

std::vector<std::string> messages() {
  return {
      "You strike a match and the wick catches. The lamp burns brightly.",
      "The lighthouse door is locked fast.",
      "The iron key turns with a groan and the door swings open.",
      "The last entry in the logbook reads:" + kNewline +
          "\"Oil low. Spare can in the cellar. Keep the light burning.\"",
      flash(1) + "The great lamp flares" + flash(0) +
          " and the lens throws its beam far across the sea. Ships will "
          "be safe tonight!",
      "You row out past the breakers.",
      "The lamp is already burning.",
      "You pour the oil into the reservoir of the great lamp.",
      "Stamped on the base: Bright & Sons <Lamp Makers>",
      "A gull cries overhead.",
      paper(1) + ink(7) + "Welcome to Gull Rock!" + paper(7) + ink(0) +
          " The keeper has gone and the light must be lit before "
          "nightfall.",
      "The label says: 100% pure colza oil.",
      "The lamp sputters and goes out.",
      "The tide carries the boat out to sea. You never see Gull Rock "
      "again.",
      "Rain lashes the cliff path. Without something waterproof you "
      "would be soaked through in a moment.",
      "The door is already open.",
      "You have nothing to light it with.",
      "The reservoir of the great lamp is dry.",
      "The reservoir is already full.",
  };
}

// Message numbers.
enum : uint8_t {
  kLitMessage, kLocked, kUnlocked, kLogEntry, kWon, kRowOut, kBurning,
  kPoured, kStamp, kGull, kWelcome, kLabel, kGoesOut, kTide, kRain,
  kAlreadyOpen, kNoMatches, kDry, kFull,
};

// System message 28 is an early database's prompt; the later layouts
// say with it that the player does not carry something.
std::vector<std::string> systemMessages(bool early) {
  return {
      "It is too dark to see anything.",             // 0
      "You can also see:",                           // 1
      "What now?",                                   // 2 to 5: the prompts
      "What shall I do?",
      "Your command?",
      "Tell me what to do.",
      "I don't understand that." + kNewline,        // 6
      // 7: long enough to show where an early prompt leaves the column
      "You can't go that way. Try another direction.",
      "You can't do that.",                          // 8
      "You are carrying:",                           // 9
      " (worn)",                                     // 10
      "Nothing at all.",                             // 11
      "Are you sure you want to give up?",           // 12
      "Would you like another game?",                // 13
      "Farewell, keeper.",                           // 14
      "OK.",                                         // 15
      "Press any key to continue.",                  // 16
      "You have taken ",                             // 17
      " turn",                                       // 18
      "s",                                           // 19
      ".",                                           // 20
      "You have scored ",                            // 21
      "%.",                                          // 22
      "You are not wearing it.",                     // 23
      "Your hands are full.",                        // 24
      "You already have it.",                        // 25
      "You cannot see that here.",                   // 26
      "You cannot carry any more.",                  // 27
      early ? ">" : "You are not carrying it.",      // 28
      "You are already wearing it.",                 // 29
      "Y",                                           // 30
      "N",                                           // 31
  };
}

std::vector<Fixture::Word> vocabulary() {
  return {
      {"NORT", kNorth}, {"N", kNorth}, {"SOUT", kSouth}, {"S", kSouth},
      {"EAST", kEast}, {"E", kEast}, {"WEST", kWest}, {"W", kWest},
      {"UP", kUp}, {"U", kUp}, {"DOWN", kDown}, {"D", kDown},
      {"GET", kGet}, {"TAKE", kGet}, {"DROP", kDrop}, {"WEAR", kWear},
      {"REMO", kRemove}, {"LOOK", kLook}, {"L", kLook},
      {"INVE", kInventory}, {"I", kInventory}, {"LIGH", kLight},
      {"READ", kRead}, {"FILL", kFill}, {"POUR", kFill}, {"OPEN", kOpen},
      {"UNLO", kOpen}, {"ROW", kRow}, {"QUIT", kQuit}, {"SAVE", kSave},
      {"LOAD", kLoad}, {"SCOR", kScoreWord},
      {"LAMP", kLampWord}, {"MATC", kMatchesWord}, {"COAT", kCoatWord},
      {"KEY", kKeyWord}, {"LOG", kLogWord}, {"LOGB", kLogWord}, {"BOOK", kLogWord},
      {"OIL", kOilWord}, {"CAN", kOilWord}, {"BOAT", kBoatWord},
      {"DOOR", kDoorWord}, {"LENS", kLensWord},
  };
}

// Later Spectrum texts are compressed with these; entry 0 is never used.
std::vector<std::string> tokens() {
  return {"#", "You are ", "the ", "lamp", "ing", " and ", "light", "ou"};
}

// A condition or an action by name, with its parameters.
struct Step {
  const char* name;
  std::vector<uint8_t> params;
};

struct SampleEntry {
  uint8_t verb, noun;
  std::vector<Step> conditions, actions;
};

std::vector<SampleEntry> responses() {
  return {
      // The exits that depend on something.
      {kUp, kAny, {{"AT", {kBeach}}, {"WORN", {kCoat}}},
       {{"GOTO", {kPath}}, {"DESC", {}}}},
      {kUp, kAny, {{"AT", {kBeach}}}, {{"MESSAGE", {kRain}}, {"DONE", {}}}},
      {kNorth, kAny, {{"AT", {kPath}}, {"NOTZERO", {kDoorOpen}}},
       {{"SET", {kDark}}, {"GOTO", {kTowerBase}}, {"DESC", {}}}},
      {kNorth, kAny, {{"AT", {kPath}}}, {{"MESSAGE", {kLocked}}, {"DONE", {}}}},
      {kSouth, kAny, {{"AT", {kTowerBase}}},
       {{"CLEAR", {kDark}}, {"GOTO", {kPath}}, {"DESC", {}}}},
      {kDown, kAny, {{"AT", {kCottage}}},
       {{"SET", {kDark}}, {"GOTO", {kCellar}}, {"DESC", {}}}},
      {kUp, kAny, {{"AT", {kCellar}}},
       {{"CLEAR", {kDark}}, {"GOTO", {kCottage}}, {"DESC", {}}}},
      // The door.
      {kOpen, kDoorWord,
       {{"AT", {kPath}}, {"CARRIED", {kKey}}, {"ZERO", {kDoorOpen}}},
       {{"MESSAGE", {kUnlocked}}, {"SET", {kDoorOpen}}, {"PLUS", {kScore, 25}},
        {"DONE", {}}}},
      {kOpen, kDoorWord, {{"AT", {kPath}}, {"NOTZERO", {kDoorOpen}}},
       {{"MESSAGE", {kAlreadyOpen}}, {"DONE", {}}}},
      {kOpen, kDoorWord, {{"AT", {kPath}}}, {{"MESSAGE", {kLocked}}, {"DONE", {}}}},
      // Taking and leaving things; GET and REMOVE say themselves why not.
      {kGet, kKeyWord, {}, {{"GET", {kKey}}, {"OK", {}}}},
      {kDrop, kKeyWord, {{"CARRIED", {kKey}}}, {{"DROP", {kKey}}, {"OK", {}}}},
      {kGet, kCoatWord, {}, {{"GET", {kCoat}}, {"OK", {}}}},
      {kDrop, kCoatWord, {{"CARRIED", {kCoat}}}, {{"DROP", {kCoat}}, {"OK", {}}}},
      {kWear, kCoatWord, {{"CARRIED", {kCoat}}}, {{"WEAR", {kCoat}}, {"OK", {}}}},
      {kWear, kCoatWord, {{"WORN", {kCoat}}}, {{"WEAR", {kCoat}}}},
      {kRemove, kCoatWord, {}, {{"REMOVE", {kCoat}}, {"OK", {}}}},
      {kGet, kLampWord, {{"PRESENT", {kLitLamp}}}, {{"GET", {kLitLamp}}, {"OK", {}}}},
      {kGet, kLampWord, {}, {{"GET", {kLamp}}, {"OK", {}}}},
      {kDrop, kLampWord, {{"CARRIED", {kLitLamp}}}, {{"DROP", {kLitLamp}}, {"OK", {}}}},
      {kDrop, kLampWord, {{"CARRIED", {kLamp}}}, {{"DROP", {kLamp}}, {"OK", {}}}},
      {kGet, kMatchesWord, {}, {{"GET", {kMatches}}, {"OK", {}}}},
      {kDrop, kMatchesWord, {{"CARRIED", {kMatches}}},
       {{"DROP", {kMatches}}, {"OK", {}}}},
      {kGet, kLogWord, {}, {{"GET", {kLogbook}}, {"OK", {}}}},
      {kDrop, kLogWord, {{"CARRIED", {kLogbook}}}, {{"DROP", {kLogbook}}, {"OK", {}}}},
      {kGet, kOilWord, {}, {{"GET", {kOilCan}}, {"OK", {}}}},
      {kDrop, kOilWord, {{"CARRIED", {kOilCan}}}, {{"DROP", {kOilCan}}, {"OK", {}}}},
      // The lamp: scored when it is first lit.
      {kLight, kLampWord,
       {{"CARRIED", {kLamp}}, {"CARRIED", {kMatches}}, {"ZERO", {kLampScored}}},
       {{"SET", {kLampScored}}, {"PLUS", {kScore, 25}}}},
      {kLight, kLampWord, {{"CARRIED", {kLamp}}, {"CARRIED", {kMatches}}},
       {{"SWAP", {kLamp, kLitLamp}}, {"LET", {kLampOil, 40}},
        {"MESSAGE", {kLitMessage}}, {"DONE", {}}}},
      {kLight, kLampWord, {{"PRESENT", {kLitLamp}}},
       {{"MESSAGE", {kBurning}}, {"DONE", {}}}},
      {kLight, kLampWord, {{"CARRIED", {kLamp}}},
       {{"MESSAGE", {kNoMatches}}, {"DONE", {}}}},
      // The great lamp.
      {kFill, kLensWord, {{"AT", {kLampRoom}}, {"NOTZERO", {kLensFilled}}},
       {{"MESSAGE", {kFull}}, {"DONE", {}}}},
      {kFill, kLensWord, {{"AT", {kLampRoom}}, {"CARRIED", {kOilCan}}},
       {{"DESTROY", {kOilCan}}, {"SET", {kLensFilled}}, {"PLUS", {kScore, 25}},
        {"MESSAGE", {kPoured}}, {"DONE", {}}}},
      {kLight, kLensWord,
       {{"AT", {kLampRoom}}, {"NOTZERO", {kLensFilled}}, {"CARRIED", {kMatches}}},
       {{"CLS", {}}, {"INK", {6}}, {"MESSAGE", {kWon}}, {"BEEP", {20, 40}},
        {"PAUSE", {50}}, {"PLUS", {kScore, 25}}, {"SCORE", {}},
        {"TURNS", {}}, {"END", {}}}},
      {kLight, kLensWord, {{"AT", {kLampRoom}}, {"ZERO", {kLensFilled}}},
       {{"MESSAGE", {kDry}}, {"DONE", {}}}},
      // Reading.
      {kRead, kLogWord, {{"PRESENT", {kLogbook}}},
       {{"MESSAGE", {kLogEntry}}, {"DONE", {}}}},
      {kRead, kOilWord, {{"PRESENT", {kOilCan}}},
       {{"MESSAGE", {kLabel}}, {"DONE", {}}}},
      {kRead, kLampWord, {{"PRESENT", {kLamp}}},
       {{"MESSAGE", {kStamp}}, {"DONE", {}}}},
      // The way out to sea.
      {kRow, kBoatWord, {{"AT", {kCave}}, {"PRESENT", {kBoat}}},
       {{"MESSAGE", {kRowOut}}, {"PLACE", {kBoat, kAdrift}}, {"GOTO", {kAdrift}},
        {"DESC", {}}}},
      // The player's own commands.
      {kLook, kAny, {}, {{"DESC", {}}}},
      {kInventory, kAny, {}, {{"INVEN", {}}}},
      {kScoreWord, kAny, {}, {{"SCORE", {}}, {"TURNS", {}}}},
      {kQuit, kAny, {}, {{"QUIT", {}}, {"SCORE", {}}, {"TURNS", {}}, {"END", {}}}},
      {kSave, kAny, {}, {{"SAVE", {}}}},
      {kLoad, kAny, {}, {{"LOAD", {}}}},
  };
}

std::vector<SampleEntry> processes() {
  return {
      {kAny, kAny, {{"EQ", {kTurns, 0}}, {"ZERO", {kWelcomed}}},
       {{"MESSAGE", {kWelcome}}, {"SET", {kWelcomed}}}},
      {kAny, kAny, {{"AT", {kBeach}}, {"CHANCE", {30}}}, {{"MESSAGE", {kGull}}}},
      {kAny, kAny, {{"CARRIED", {kLitLamp}}, {"ZERO", {kLampOil}}},
       {{"SWAP", {kLitLamp, kLamp}}, {"MESSAGE", {kGoesOut}}}},
      {kAny, kAny, {{"ATGT", {kCave}}},
       {{"MESSAGE", {kTide}}, {"SCORE", {}}, {"TURNS", {}}, {"END", {}}}},
  };
}

// Lighthouse, wave, gull, key, lamp, boat, book, frame pieces, patterns.
std::vector<uint8_t> graphics() {
  return {
      0x18, 0x3C, 0x18, 0x3C, 0x24, 0x3C, 0x24, 0x7E,
      0x00, 0x00, 0x60, 0x92, 0x0C, 0x00, 0x00, 0xFF,
      0x00, 0x00, 0x42, 0xA5, 0x18, 0x00, 0x00, 0x00,
      0x00, 0x60, 0x9F, 0x95, 0x60, 0x00, 0x00, 0x00,
      0x18, 0x24, 0x3C, 0x7E, 0x7E, 0x3C, 0x18, 0x7E,
      0x00, 0x10, 0x18, 0x1C, 0x10, 0xFF, 0x7E, 0x3C,
      0x00, 0x7E, 0x42, 0x5A, 0x42, 0x5A, 0x42, 0x7E,
      0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00,
      0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
      0x00, 0x00, 0x00, 0x1F, 0x1F, 0x18, 0x18, 0x18,
      0x00, 0x00, 0x00, 0xF8, 0xF8, 0x18, 0x18, 0x18,
      0x18, 0x18, 0x18, 0x1F, 0x1F, 0x00, 0x00, 0x00,
      0x18, 0x18, 0x18, 0xF8, 0xF8, 0x00, 0x00, 0x00,
      0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0x10, 0x54, 0x38, 0xFE, 0x38, 0x54, 0x10, 0x00,
      0x00, 0x00, 0x18, 0x3C, 0x7E, 0x7F, 0xFF, 0xFF,
      0x3C, 0x42, 0x42, 0x42, 0x46, 0x42, 0x42, 0x7E,
      0x08, 0x10, 0x18, 0x3C, 0x3C, 0x7E, 0x3C, 0x18,
      0x18, 0x3C, 0x7E, 0x18, 0x18, 0x18, 0x18, 0x00,
      0x00, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x3C, 0x18,
  };
}

// ---- Writing it for one kind ------------------------------------------

const char* const kConditionNames[] = {
    "AT", "NOTAT", "ATGT", "ATLT", "PRESENT", "ABSENT", "WORN", "NOTWORN",
    "CARRIED", "NOTCARR", "CHANCE", "ZERO", "NOTZERO", "EQ", "GT", "LT",
};

// The opcode of each action the game uses, per kind of database; -1 where
// that kind lacks the action, which is then left out of its entry.
struct ActionCode {
  const char* name;
  int early, c64, later;
};

const ActionCode kActionCodes[] = {
    {"INVEN", 0, 0, 0},      {"DESC", 1, 1, 1},       {"QUIT", 2, 2, 2},
    {"END", 3, 3, 3},        {"DONE", 4, 4, 4},       {"OK", 5, 5, 5},
    {"SAVE", 7, 7, 7},       {"LOAD", 8, 8, 8},       {"TURNS", 9, 9, 9},
    {"SCORE", 10, 10, 10},   {"CLS", -1, 11, 11},     {"PAUSE", 11, 13, 17},
    {"INK", -1, 15, 19},     {"GOTO", 12, 17, 21},    {"MESSAGE", 13, 18, 22},
    {"REMOVE", 14, 19, 23},  {"GET", 15, 20, 24},     {"DROP", 16, 21, 25},
    {"WEAR", 17, 22, 26},    {"DESTROY", 18, 23, 27}, {"SWAP", 20, 25, 29},
    {"PLACE", -1, 26, 30},   {"SET", 21, 27, 31},     {"CLEAR", 22, 28, 32},
    {"PLUS", 23, 29, 33},    {"MINUS", 24, 30, 34},   {"LET", 25, 31, 35},
    {"BEEP", 26, 32, 36},
};

uint8_t conditionCode(const std::string& name) {
  for (size_t i = 0; i < std::size(kConditionNames); ++i)
    if (name == kConditionNames[i])
      return static_cast<uint8_t>(i);
  throw std::invalid_argument("no condition " + name);
}

int actionCode(Kind kind, const std::string& name) {
  for (const ActionCode& code : kActionCodes)
    if (name == code.name)
      return kind == Kind::Early ? code.early
             : kind == Kind::C64 ? code.c64
                                 : code.later;
  throw std::invalid_argument("no action " + name);
}

std::vector<uint8_t> conditionBytes(const std::vector<Step>& steps) {
  std::vector<uint8_t> bytes;
  for (const Step& step : steps) {
    bytes.push_back(conditionCode(step.name));
    bytes.insert(bytes.end(), step.params.begin(), step.params.end());
  }
  return bytes;
}

std::vector<uint8_t> actionBytes(Kind kind, const std::vector<Step>& steps) {
  std::vector<uint8_t> bytes;
  for (const Step& step : steps) {
    int code = actionCode(kind, step.name);
    if (code < 0)
      continue;
    bytes.push_back(static_cast<uint8_t>(code));
    // The CPC's INK names a pen as well as the colour.
    if (kind == Kind::Cpc && std::string(step.name) == "INK")
      bytes.push_back(1);
    bytes.insert(bytes.end(), step.params.begin(), step.params.end());
  }
  return bytes;
}

std::vector<CondActEntryDef> table(Kind kind,
                                   const std::vector<SampleEntry>& entries) {
  std::vector<CondActEntryDef> defs;
  for (const SampleEntry& entry : entries)
    defs.push_back({entry.verb, entry.noun, conditionBytes(entry.conditions),
                    actionBytes(kind, entry.actions)});
  return defs;
}

// How many parameter bytes follow a Spectrum control code.
size_t controlParameters(unsigned char code) {
  if (code >= 16 && code <= 21)
    return 1;
  return code == 23 ? 2 : 0;
}

// The CPC and the C64 have no Spectrum colour controls.
std::string stripControls(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t skip = controlParameters(static_cast<unsigned char>(text[i]));
    if (skip > 0)
      i += skip;
    else
      plain += text[i];
  }
  return plain;
}

// Longest token first at each place; controls and their parameters are
// copied as they are.
std::string compress(const std::string& text,
                     const std::vector<std::string>& tokenList) {
  std::string packed;
  for (size_t i = 0; i < text.size();) {
    size_t skip = controlParameters(static_cast<unsigned char>(text[i]));
    if (skip > 0) {
      packed += text.substr(i, skip + 1);
      i += skip + 1;
      continue;
    }
    size_t best = 0, bestLength = 0;
    for (size_t k = 1; k < tokenList.size(); ++k)
      if (tokenList[k].size() > bestLength &&
          text.compare(i, tokenList[k].size(), tokenList[k]) == 0) {
        best = k;
        bestLength = tokenList[k].size();
      }
    if (bestLength > 0) {
      packed += static_cast<char>(164 + best);
      i += bestLength;
    } else {
      packed += text[i++];
    }
  }
  return packed;
}

// The C64 stores lower-case letters as 65 to 90 and capitals as 193 to 218.
std::string c64Letters(const std::string& text) {
  std::string petscii;
  for (char c : text) {
    if (c >= 'a' && c <= 'z')
      petscii += static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      petscii += static_cast<char>(c - 'A' + 193);
    else
      petscii += c;
  }
  return petscii;
}

std::string forKind(Kind kind, const std::string& text) {
  switch (kind) {
    case Kind::Early: return text;
    case Kind::Later: return compress(text, tokens());
    case Kind::Cpc: return stripControls(text);
    case Kind::C64: return c64Letters(stripControls(text));
  }
  return text;
}

std::vector<std::string> forKind(Kind kind,
                                 const std::vector<std::string>& texts) {
  std::vector<std::string> converted;
  for (const std::string& text : texts)
    converted.push_back(forKind(kind, text));
  return converted;
}

// C64 vocabulary letters carry bit 7, which only its low seven bits ignore.
std::vector<Fixture::Word> vocabularyFor(Kind kind) {
  std::vector<Fixture::Word> words = vocabulary();
  if (kind == Kind::C64)
    for (Fixture::Word& word : words)
      for (char& c : word.text)
        if (c >= 'A' && c <= 'Z')
          c = static_cast<char>(c + 128);
  return words;
}

Fixture sampleGame(const FixtureKind& file) {
  Fixture f(file.machine, file.later);
  const Kind kind = file.kind;
  f.carryLimit = 5;
  f.locations = forKind(kind, locations());
  f.connections = connections();
  f.messages = forKind(kind, messages());
  f.systemMessages = forKind(kind, systemMessages(kind == Kind::Early));
  f.vocabulary = vocabularyFor(kind);
  f.objects.clear();
  f.objectStarts.clear();
  f.objectWords.clear();
  for (const SampleObject& object : objects()) {
    f.objects.push_back(forKind(kind, object.text));
    f.objectStarts.push_back(object.start);
    if (file.later)
      f.objectWords.push_back(object.word);
  }
  f.responses = table(kind, responses());
  f.processes = table(kind, processes());
  f.tokens.clear();
  if (kind == Kind::Later)
    f.tokens = tokens();
  f.udg.clear();
  if (file.machine == Machine::Spectrum)
    f.udg = graphics();
  return f;
}

void writeSnapshot(const std::filesystem::path& path,
                   const std::vector<uint8_t>& bytes) {
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  stream.close();
  if (!stream)
    throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
    return 1;
  }
  try {
    std::filesystem::path directory = argv[1];
    std::filesystem::create_directories(directory);
    for (const FixtureKind& kind : fixtureKinds()) {
      Fixture f = sampleGame(kind);
      writeSnapshot(directory / fileNameOf(kind.kind), f.snapshot());
    }
  } catch (const std::exception& error) {
    fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
