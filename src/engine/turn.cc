// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/turn.h"

#include <optional>

#include "base/stop.h"
#include "engine/conditions.h"
#include "engine/describe.h"
#include "engine/display.h"
#include "engine/meta.h"
#include "quill/condact.h"
#include "quill/connections.h"
#include "quill/flags.h"
#include "quill/parser.h"

namespace dorvane::engine {

namespace {

// One warning for the whole game, at the first opcode the layout lacks.
void warnUnknown(Session& s, const char* kind, const quill::Step& step) {
  if (s.warnedUnknown)
    return;
  s.warnedUnknown = true;
  fprintf(s.warnings,
          "%s: %s %d at 0x%04x is unknown to the %s layout; it is skipped, "
          "as is any other\n",
          s.options.programName.c_str(), kind, step.opcode, step.address,
          s.game.layoutTraits().name);
}

void readParameters(quill::StepWalk& walk, const quill::Step& step, uint8_t p[2]) {
  p[0] = p[1] = 0;
  for (int i = 0; i < step.params; ++i) {
    const uint8_t value = walk.parameter();
    if (i < 2)
      p[i] = value;
  }
}

bool conditionsHold(Session& s, quill::StepWalk& walk) {
  quill::Step step;
  while (walk.nextCondition(step)) {
    uint8_t p[2];
    readParameters(walk, step, p);
    const quill::Condition condition = quill::conditionInfo(step.opcode).condition;
    if (condition == quill::Condition::Unnamed) {
      warnUnknown(s, "condition", step);
      continue;
    }
    if (!conditionHolds(s, condition, p))
      return false;
  }
  return true;
}

}  // namespace

void startGame(Session& s) {
  s.state = newGameState(s.game);
  clearScreen(s);
  s.describePending = true;
}

TableResult scanTable(Session& s, uint16_t table, bool response, uint8_t verb,
                      uint8_t noun) {
  const char* name = response ? "the response table" : "the process table";
  TableResult result;
  nowReading(s, name);
  for (quill::EntryWalk entry(s.game, table); !entry.atEnd(); entry.next()) {
    if (response && !(quill::wordMatches(verb, entry.verb()) && quill::wordMatches(noun, entry.noun())))
      continue;
    quill::StepWalk walk(s.game, entry.list());
    if (!conditionsHold(s, walk)) {
      nowReading(s, name);
      continue;
    }
    quill::Step step;
    while (walk.nextAction(step)) {
      uint8_t p[2];
      readParameters(walk, step, p);
      const quill::Action action = s.game.action(step.opcode).action;
      if (action == quill::Action::Unnamed) {
        warnUnknown(s, "action", step);
        continue;
      }
      result.acted = true;
      result.outcome = carryOut(s, action, p);
      nowReading(s, name);
      if (result.outcome != Outcome::Next)
        return result;
    }
  }
  return result;
}

bool takeExit(Session& s, uint8_t verb) {
  uint8_t& here = s.state.flags[quill::kLocation];
  nowReading(s, "the connections of location", here);
  const std::optional<uint8_t> destination = quill::exitFor(s.game, here, verb);
  if (!destination)
    return false;
  here = *destination;
  s.describePending = true;
  return true;
}

namespace {

// Steps 3 to 6.
Outcome answerCommand(Session& s) {
  const quill::Game& game = s.game;
  displaySystemMessage(s, static_cast<uint8_t>((s.random.next() & 3) + 2));
  newline(s);

  std::string line;
  const Outcome read = readCommand(s, line);
  if (read == Outcome::Describe) {
    s.describePending = true;
    return Outcome::Next;
  }
  if (read != Outcome::Next)
    return read;

  quill::countTurn(s.state.flags);
  countDownOnCommand(s.state);
  nowReading(s, "the vocabulary");
  const quill::Command command = quill::parseCommand(game, line.c_str());
  const uint8_t verb = command.verb;
  if (verb == quill::kAnyWord) {
    displaySystemMessage(s, 6);
    newline(s);
    return Outcome::Next;
  }
  s.state.flags[quill::kVerb] = verb;
  s.state.flags[quill::kNoun] = command.noun;

  // The exits come first: an entry for a word that is also an exit of the
  // location is never reached there.
  if (takeExit(s, verb))
    return Outcome::Next;
  const TableResult reply = scanTable(s, game.header.responseTable, true, verb,
                                      quill::responseNoun(command.noun));
  if (reply.outcome == Outcome::Describe)
    s.describePending = true;
  if (reply.outcome == Outcome::NewGame || reply.outcome == Outcome::Stop)
    return reply.outcome;
  if (!reply.acted) {
    // Not the walk-through's directions, the verbs below 20: the
    // machines answer a verb below 13 with message 7, any other with 8.
    displaySystemMessage(s, verb < 13 ? 7 : 8);
    newline(s);
  }
  return Outcome::Next;
}

// The frames a game runs without reading a line are counted: past the
// bound, it loops without asking for input.
void countFrame(Session& s) {
  if (++s.framesWithoutInput <= kFramesWithoutInput)
    return;
  show(s);
  base::stopRun(1, s.options.programName + ": the game loops without asking for input (" +
                       std::to_string(kFramesWithoutInput) +
                       " frames without reading a line)\n");
}

// The snapshot was caught at the prompt, with this turn's description and
// process table behind it: the location is shown again for the player
// only, and the turn goes on from the prompt.
Outcome carryOn(Session& s) {
  clearScreen(s);
  describeLocation(s, false);
  return answerCommand(s);
}

}  // namespace

Outcome playTurn(Session& s) {
  if (s.describePending)
    describeLocation(s);

  // A description the process table asks for runs the frame again.
  const Outcome status =
      scanTable(s, s.game.header.processTable, false, quill::kAnyWord, quill::kAnyWord)
          .outcome;
  if (status == Outcome::Describe) {
    s.describePending = true;
    return Outcome::Next;
  }
  if (status == Outcome::NewGame || status == Outcome::Stop)
    return status;
  return answerCommand(s);
}

void playGame(Session& s, Start start) {
  const std::string& program = s.options.programName;
  try {
    if (start == Start::New)
      startGame(s);
    Outcome o = start == Start::CarriedOn ? carryOn(s) : Outcome::Next;
    for (; o != Outcome::Stop; o = playTurn(s)) {
      if (o == Outcome::NewGame)
        startGame(s);
      countFrame(s);
    }
    show(s);
  } catch (const base::InvalidAddress& fault) {
    show(s);
    base::stopRun(1, program + ": " + readFaultReport(s, fault.address));
  } catch (const text::TextTooLong& fault) {
    show(s);
    base::stopRun(1, program + ": " + tooLongReport(s, fault));
  }
}

}  // namespace dorvane::engine
