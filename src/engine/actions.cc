// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/actions.h"

#include <algorithm>

#include "engine/display.h"
#include "engine/input.h"
#include "engine/save_file.h"
#include "quill/condact.h"
#include "quill/objects.h"

namespace dorvane::engine {

namespace {

// Each message an action prints is a line of its own; many end the table.
void say(Session& s, uint8_t systemMessage) {
  displaySystemMessage(s, systemMessage);
  newline(s);
}

// The usual way to refuse: the message is shown and EndTable keeps the entry's later actions from
// running.
Outcome endWith(Session& s, uint8_t systemMessage) {
  say(s, systemMessage);
  return Outcome::EndTable;
}

// Returned by reference, so ++ and = 0 change the flag itself. Worn objects are not counted: WEAR
// lowers the count and REMOVE raises it.
uint8_t& carriedCount(Session& s) {
  return s.state.flags[quill::kCarriedCount];
}

// Tested before an object is added: with a limit of 6 and 6 carried, the seventh is refused.
bool atCapacity(Session& s) {
  return carriedCount(s) >= s.game.header.carryLimit;
}

// The note's length is measured as it will be shown, before anything is printed, since that
// decides whether it stays on the object's line or moves to the next.
void wornNote(Session& s) {
  const int length = static_cast<int>(renderedSystemMessage(s, 10).size());
  if (const std::optional<int> blanks =
          wornNoteIndent(s.screen.column(), length, s.screen.width())) {
    newline(s);
    printString(s, std::string(static_cast<size_t>(*blanks), ' '));
  }
  displaySystemMessage(s, 10);
}

// Lists carried and worn objects together in order of object number. Message 11 stands in for the
// list when neither kind is found.
Outcome inventory(Session& s) {
  say(s, 9);
  bool any = false;
  for (int i = 0; i < s.state.objectCount; ++i) {
    const uint8_t at = s.state.objects[static_cast<size_t>(i)];
    if (at != quill::kCarried && at != quill::kWorn)
      continue;
    any = true;
    displayObject(s, static_cast<uint8_t>(i));
    if (at == quill::kWorn)
      wornNote(s);
    newline(s);
  }
  if (!any)
    say(s, 11);
  return Outcome::EndTable;
}

// Only a reply that matches message 30 lets the entry's next actions run; another answer ends the
// table. The end of the input stops the program, as no answer can follow.
Outcome quit(Session& s) {
  say(s, 12);
  const std::optional<std::string> reply = readPlayerLine(s);
  if (!reply)
    return Outcome::Stop;
  return replyIs(s, *reply, 30) ? Outcome::Next : Outcome::EndTable;
}

// The test runs the opposite way to QUIT: a reply matching message 31 says farewell with message
// 14 and stops, and any other reply, an empty one included, starts a new game.
Outcome end(Session& s) {
  say(s, 13);
  const std::optional<std::string> reply = readPlayerLine(s);
  if (!reply)
    return Outcome::Stop;
  if (!replyIs(s, *reply, 31))
    return Outcome::NewGame;
  say(s, 14);
  return Outcome::Stop;
}

Outcome anykey(Session& s) {
  s.screen.toRow(s.game.machineTraits().keyRow);
  displaySystemMessage(s, 16);
  // Message 16 has to be shown before the wait, or the player would face a pause with no prompt.
  show(s);
  s.console.waitForKey();
  followWidth(s);
  newline(s);
  return Outcome::Next;
}

Outcome pause(Session& s, uint8_t ticks) {
  show(s);
  // A parameter of 0 waits 256 fiftieths, a little over five seconds, and 1 to 255 wait as many as
  // they say.
  s.console.pause(ticks == 0 ? 256u : ticks);
  followWidth(s);
  return Outcome::Next;
}

// The file name SAVE and LOAD ask for; an empty answer takes the default.
std::optional<std::string> askFileName(Session& s) {
  printString(s, "File name (Enter for " + s.options.saveName + "):");
  newline(s);
  std::optional<std::string> reply = readPlayerLine(s);
  if (!reply)
    return std::nullopt;
  // Blanks are trimmed at both ends but kept inside, so "  my game " gives "my game". An answer of
  // blanks alone counts as empty.
  const size_t first = reply->find_first_not_of(' ');
  if (first == std::string::npos)
    return s.options.saveName;
  const size_t last = reply->find_last_not_of(' ');
  return reply->substr(first, last - first + 1);
}

// The table ends whether or not the file was written; a failure only adds a line saying what went
// wrong.
Outcome save(Session& s) {
  const std::optional<std::string> path = askFileName(s);
  if (!path)
    return Outcome::Stop;
  const std::string problem = writeSaveFile(*path, s.game, s.state, s.options.gamePath);
  if (!problem.empty()) {
    printString(s, problem);
    newline(s);
  }
  return Outcome::EndTable;
}

// A successful load asks for a description, since the player may now be somewhere else. A failed
// one reports the problem and ends the table.
Outcome load(Session& s) {
  const std::optional<std::string> path = askFileName(s);
  if (!path)
    return Outcome::Stop;
  const std::string problem = readSaveFile(*path, s.game, s.state, s.options.programName);
  if (!problem.empty()) {
    printString(s, problem);
    newline(s);
    return Outcome::EndTable;
  }
  return Outcome::Describe;
}

// The sentence is pieced together from messages around the number. Message 19 is the part left out
// for a count of exactly 1, so 0 and 2 both include it.
Outcome turns(Session& s) {
  const unsigned count = quill::turnsOf(s.state.flags);
  displaySystemMessage(s, 17);
  printNumber(s, count);
  displaySystemMessage(s, 18);
  if (count != 1)
    displaySystemMessage(s, 19);
  displaySystemMessage(s, 20);
  newline(s);
  return Outcome::Next;
}

Outcome score(Session& s) {
  displaySystemMessage(s, 21);
  printNumber(s, s.state.flags[quill::kScore]);
  displaySystemMessage(s, 22);
  newline(s);
  return Outcome::Next;
}

Outcome dropAll(Session& s) {
  for (int i = 0; i < s.state.objectCount; ++i) {
    uint8_t& at = s.state.objects[static_cast<size_t>(i)];
    if (at == quill::kCarried || at == quill::kWorn)
      at = s.state.flags[quill::kLocation];
  }
  // Nothing is carried after the loop, so the count is set outright instead of lowered object by
  // object.
  carriedCount(s) = 0;
  return Outcome::Next;
}

// The order of the tests picks the message: an object already held gives 25 even at full load, one
// that is elsewhere gives 26, and only one within reach can give 27.
Outcome get(Session& s, uint8_t o) {
  uint8_t& at = s.state.objects[o];
  if (at == quill::kCarried || at == quill::kWorn)
    return endWith(s, 25);
  if (at != s.state.flags[quill::kLocation])
    return endWith(s, 26);
  if (atCapacity(s))
    return endWith(s, 27);
  at = quill::kCarried;
  ++carriedCount(s);
  return Outcome::Next;
}

// A worn object is refused here with message 28, just like one that is not held; autoDrop deals
// with worn ones itself.
Outcome drop(Session& s, uint8_t o) {
  uint8_t& at = s.state.objects[o];
  if (at != quill::kCarried)
    return endWith(s, 28);
  at = s.state.flags[quill::kLocation];
  countDown(carriedCount(s));
  return Outcome::Next;
}

Outcome wear(Session& s, uint8_t o) {
  uint8_t& at = s.state.objects[o];
  if (at == quill::kWorn)
    return endWith(s, 29);
  if (at != quill::kCarried)
    return endWith(s, 28);
  at = quill::kWorn;
  countDown(carriedCount(s));
  return Outcome::Next;
}

// Taking a worn object off makes it a carried one, so it needs room under the carry limit just as
// GET does.
Outcome remove(Session& s, uint8_t o) {
  uint8_t& at = s.state.objects[o];
  if (at != quill::kWorn)
    return endWith(s, 23);
  if (atCapacity(s))
    return endWith(s, 24);
  at = quill::kCarried;
  ++carriedCount(s);
  return Outcome::Next;
}

// Moves an object, keeping flag 1 the count of those carried.
void place(Session& s, uint8_t o, uint8_t to) {
  // Only a move into or out of kCarried touches the count. Worn to carried raises it, carried to
  // not created lowers it, and carried to carried leaves it alone.
  uint8_t& at = s.state.objects[o];
  if (at == quill::kCarried && to != quill::kCarried)
    countDown(carriedCount(s));
  else if (at != quill::kCarried && to == quill::kCarried)
    ++carriedCount(s);
  at = to;
}

// AUTOD drops what is worn as well as what is carried.
Outcome autoDrop(Session& s, uint8_t o) {
  uint8_t& at = s.state.objects[o];
  if (at != quill::kWorn)
    return drop(s, o);
  // The count stays as it is, because a worn object was not part of it.
  at = s.state.flags[quill::kLocation];
  return Outcome::Next;
}

// An object whose word lies below kFirstWearableWord gets message 8, the same answer as when no
// object is named.
Outcome autoWear(Session& s, uint8_t o) {
  if (quill::objectWord(s.game, o) < quill::kFirstWearableWord)
    return endWith(s, 8);
  return wear(s, o);
}

Outcome autoRemove(Session& s, uint8_t o) {
  if (quill::objectWord(s.game, o) < quill::kFirstWearableWord)
    return endWith(s, 8);
  return remove(s, o);
}

// What the AUTO actions share: no object named is message 8.
Outcome automatic(Session& s, Outcome (*act)(Session&, uint8_t)) {
  // Object 0 is a valid result, so only a negative number means that none was found.
  const int o = objectNamed(s, s.state.flags[quill::kNoun]);
  if (o < 0)
    return endWith(s, 8);
  return act(s, static_cast<uint8_t>(o));
}

}  // namespace

int objectNamed(const Session& s, uint8_t noun) {
  if (noun == quill::kAnyWord)
    return -1;
  // Remembers the first match that is not present, in case no present one turns up. If objects 3
  // and 7 share the noun and only 7 is present, the result is 7; if neither is, it is 3, and AUTOG
  // then answers with message 26 instead of 8.
  int found = -1;
  for (int i = 0; i < s.state.objectCount; ++i) {
    if (quill::objectWord(s.game, i) != noun)
      continue;
    if (isPresent(s.state, static_cast<uint8_t>(i)))
      return i;
    if (found < 0)
      found = i;
  }
  return found;
}

std::optional<int> wornNoteIndent(int column, int length, int width) {
  if (column + length <= width)
    return std::nullopt;
  return std::max(0, width - length);
}

// Only SWAP, PLACE, PLUS, MINUS and LET read p[1]. The outcome tells the caller whether to go on
// with the entry, so an action that merely changes the state returns Next.
Outcome carryOut(Session& s, quill::Action action, const uint8_t p[2]) {
  State& state = s.state;
  switch (action) {
    case quill::Action::Inven: return inventory(s);
    case quill::Action::Desc: return Outcome::Describe;
    case quill::Action::Quit: return quit(s);
    case quill::Action::End: return end(s);
    case quill::Action::Done: return Outcome::EndTable;
    case quill::Action::Ok: return endWith(s, 15);
    case quill::Action::Anykey: return anykey(s);
    case quill::Action::Save: return save(s);
    case quill::Action::Load: return load(s);
    case quill::Action::Turns: return turns(s);
    case quill::Action::Score: return score(s);
    case quill::Action::Cls:
      clearScreen(s);
      return Outcome::Next;
    case quill::Action::Dropall: return dropAll(s);
    case quill::Action::Autog: return automatic(s, get);
    case quill::Action::Autod: return automatic(s, autoDrop);
    case quill::Action::Autow: return automatic(s, autoWear);
    case quill::Action::Autor: return automatic(s, autoRemove);
    case quill::Action::Pause: return pause(s, p[0]);
    // These change nothing here, but return Next so that the actions after them still run.
    case quill::Action::Paper:
    case quill::Action::Ink:
    case quill::Action::Border:
    case quill::Action::Beep:
      return Outcome::Next;
    // Moves the player without showing the new place; an entry that wants it described follows
    // with DESC.
    case quill::Action::Goto: state.flags[quill::kLocation] = p[0]; return Outcome::Next;
    case quill::Action::Message:
      displayMessage(s, p[0]);
      newline(s);
      return Outcome::Next;
    case quill::Action::Remove: return remove(s, p[0]);
    case quill::Action::Get: return get(s, p[0]);
    case quill::Action::Drop: return drop(s, p[0]);
    case quill::Action::Wear: return wear(s, p[0]);
    case quill::Action::Destroy:
      place(s, p[0], quill::kNotCreated);
      return Outcome::Next;
    case quill::Action::Create:
      place(s, p[0], state.flags[quill::kLocation]);
      return Outcome::Next;
    // No count needs changing: when a carried object trades places with one that is not, one
    // leaves as the other arrives.
    case quill::Action::Swap:
      std::swap(state.objects[p[0]], state.objects[p[1]]);
      return Outcome::Next;
    case quill::Action::Place:
      place(s, p[0], p[1]);
      return Outcome::Next;
    case quill::Action::Set: setFlag(state, p[0], 255); return Outcome::Next;
    case quill::Action::Clear: setFlag(state, p[0], 0); return Outcome::Next;
    // The sum is taken as an int and capped before the cast, so 250 plus 10 gives 255 instead of
    // wrapping to 4. MINUS likewise stops at 0.
    case quill::Action::Plus:
      setFlag(state, p[0], static_cast<uint8_t>(std::min(255, flagOf(state, p[0]) + p[1])));
      return Outcome::Next;
    case quill::Action::Minus:
      setFlag(state, p[0], static_cast<uint8_t>(std::max(0, flagOf(state, p[0]) - p[1])));
      return Outcome::Next;
    case quill::Action::Let: setFlag(state, p[0], p[1]); return Outcome::Next;
    case quill::Action::Unnamed: break;
  }
  return Outcome::Next;
}

}  // namespace dorvane::engine
