// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_databases.h"

#include <string>

#include "quill/layout.h"
#include "support/layers.h"

namespace dorvane::support {

using namespace std::string_literals;

namespace {

// What every layout shares: more places, objects in every kind of start,
// and words the parser must tell apart by four letters, by case and by
// punctuation.
void addCommonGame(Fixture& f) {
  f.carryLimit = 6;
  f.objectStarts = {0, 254, 253, 252, 0, 4};
  f.vocabulary.insert(f.vocabulary.end(),
                      {{"UP", 5}, {"U", 5}, {"DOWN", 6}, {"D", 6},
                       {"I", 26}, {"INVE", 26}, {"X", 27}, {"EXAM", 27},
                       {"1", 28}, {"?", 29}, {"SAY,", 30}, {"OPEN", 31},
                       {"BOX", 32}, {"RING", 33}, {"COIN", 34}});
  f.connections = {{{3, 1}, {5, 3}},
                   {{4, 0}, {2, 2}, {1, 4}},
                   {{1, 1}},
                   {{6, 0}, {3, 4}},
                   {{2, 1}, {4, 3}}};
  f.responses = {{25, 255, {}, {1}},
                 {20, 22, {0, 0, 4, 0}, {5}},
                 {3, 33, {0, 1}, {5}},       // EAST RING is no move
                 {26, 255, {}, {0}},         // INVEN
                 {27, 254, {}, {5}},         // EXAM with no noun
                 {31, 32, {4, 4, 13, 5, 1}, {5}},
                 {255, 33, {8, 5}, {5}},
                 {21, 255, {11, 7}, {5}}};
  f.processes = {{255, 255, {13, 31, 0}, {9}},
                 {255, 255, {10, 50}, {6}}};
}

Fixture earlySpectrum() {
  Fixture f(Machine::Spectrum);
  addCommonGame(f);
  f.objects = {"A brass lamp", "A small \x10\x02key\x10\x07",
               "A wool cloak", "A sealed box", "A gold\x06ring",
               "An old coin\x08\x08!"};
  f.locations = {"You are in a dark hall.\x0d" "Exits lead east and up.",
                 "You are in a \x12\x01long\x12\x00 corridor."s,
                 "You are in a cold cellar.\x17\x0a\x00"s "Dust.",
                 "You are in the attic,\x06under the roof.",
                 "You are in a \x13\x01walled\x13\x00 garden."s};
  f.messages = {"The lamp glows.", "Nothing happens.", "Welcome!",
                "%<&>`\x7f", "\x16\x01\x02Odd."};
  // A TAB to column 31 stores its parameter as the end byte: the early
  // system messages count it as an end while passing over texts.
  f.systemMessages[9] = "You are\x17\x1f\x00"s "carrying:";
  // A way down to a location the database does not have.
  f.connections[2].push_back({6, 9});
  return f;
}

Fixture laterSpectrum() {
  Fixture f(Machine::Spectrum, true);
  addCommonGame(f);
  f.tokens = {"##", "the ", "you ", "and ", "ing ", "<&>", "%"};
  f.objects = {"A brass lamp", "A small \x10\x02key\x10\x07",
               "A wool cloak", "A sealed box", "A gold\x06ring",
               "\xa5\xa6\xa7\xa8\xa9\xaa"};
  f.locations = {"\xa6\x61re in \xa5\x64\x61rk hall.\x0d",
                 "\xa6\x61re in a \x12\x01long\x12\x00 corridor."s,
                 "\xa6\x61re in a cold cellar.\x17\x0a\x00"s "Dust.",
                 "\xa6\x61re in \xa5\x61ttic,\x06under \xa5roof.",
                 "\xa6\x61re in a \x13\x01walled\x13\x00 garden."s};
  f.messages = {"The lamp glows.", "Nothing happens.", "Welcome!",
                "%<&>`\x7f\xaa", "\x16\x01\x02Odd."};
  f.objectWords = {22, 23, 24, 32, 33, 34};
  // A word that is four spaces matches wherever the parser stands on one.
  f.vocabulary.push_back({"    ", 35});
  return f;
}

Fixture cpc() {
  Fixture f(Machine::Cpc);
  addCommonGame(f);
  f.objects = {"A brass lamp", "A \x09small\x09 key", "A wool cloak",
               "A sealed box\x14", "A gold ring\x1f", "An old coin\x80"};
  f.locations = {"You are in a dark hall.\x0d", "You are in a long corridor.",
                 "You are in a \x09" "cold cellar.", "You are in the attic.",
                 "You are in a walled garden.\x07"};
  f.messages = {"The lamp glows.", "Nothing happens.", "Welcome!",
                "%<&>`\x7f"};
  f.objectWords = {22, 23, 24, 32, 33, 34};
  // A word numbered 255 looks like the end of the line to the turn loop.
  f.vocabulary.push_back({"ZZZ", 255});
  return f;
}

Fixture c64() {
  Fixture f(Machine::C64);
  addCommonGame(f);
  // Capitals are stored with bit 7 set, lower case as the codes 65 to 90.
  f.objects = {"\xc1 BRASS LAMP", "\xc1 SMALL KEY", "\xc1 WOOL CLOAK",
               "\xc1 SEALED BOX\x08", "\xc1 GOLD RING\x9f", "%<&>`\x7f"};
  f.locations = {"\xd9OU ARE IN A DARK HALL.\x0d", "\xd9OU ARE IN A CORRIDOR.",
                 "\xd9OU ARE IN A CELLAR.", "\xd9OU ARE IN THE ATTIC.",
                 "\xd9OU ARE IN A GARDEN.\x05"};
  f.messages = {"\xd4HE LAMP GLOWS.", "\xce\x4fTHING HAPPENS.", "\xd7\x45LCOME!"};
  f.objectWords = {22, 23, 24, 32, 33, 34};
  return f;
}

}  // namespace

std::vector<Fixture> fuzzDatabases() {
  return {earlySpectrum(), laterSpectrum(), cpc(), c64()};
}

std::vector<std::string> fuzzScripts() {
  return {
      "look\nget lamp\ne\nw\ns\nn\nn\ns\nu\nd\n",
      "*F\n*O\n*f\n*\nLOOK\n*F\n",
      "\n   \nxyzzy\nNORTH\nnorth east\nEXAMINE\nexam box\nopen box\n",
      "i\n1\n?\nsay, hello\nget ring\ndrop coin\nzzz\ne\ne\ne\n",
      "s\nd\nlook\n",
      std::string(300, 'e') + "\nlook\n",
      "e\ns\nd\n",
  };
}

void addPlayerActions(Fixture& f) {
  const Layout layout = chooseLayout(f.machine(), f.later());
  // The actions the layout lacks are left out, and a PAUSE takes its
  // parameter with it.
  auto actions = [&](std::vector<Action> wanted) {
    std::vector<uint8_t> bytes;
    for (Action action : wanted) {
      const int opcode = opcodeOf(layout, action);
      if (opcode < 0)
        continue;
      bytes.push_back(static_cast<uint8_t>(opcode));
      if (action == Action::Pause)
        bytes.push_back(10);
    }
    return bytes;
  };
  f.vocabulary.insert(f.vocabulary.end(),
                      {{"SAVE", 40}, {"LOAD", 41}, {"QUIT", 42}, {"WAIT", 43}, {"SCOR", 44}});
  f.responses.insert(
      f.responses.end(),
      {{40, 255, {}, actions({Action::Save})},
       {41, 255, {}, actions({Action::Load})},
       {42, 255, {}, actions({Action::Quit, Action::Turns, Action::End})},
       {43, 255, {}, actions({Action::Anykey, Action::Pause, Action::Cls, Action::Done})},
       {44, 255, {}, actions({Action::Score, Action::Turns, Action::Ok})}});
}

}  // namespace dorvane::support
