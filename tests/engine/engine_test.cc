// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's conditions and actions, one table each, on the default
// fixture game played in-process: each case sets the state up, tests or
// carries out one step, and compares what was shown, what the scan does
// next and the state left behind.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/conditions.h"
#include "engine/state.h"
#include "quill/objects.h"
#include "support/engine_in_process.h"
#include "support/fixture.h"

using namespace dorvane::support;

namespace {

using Pairs = std::vector<std::pair<uint8_t, uint8_t>>;

// The default game (see support/fixture.h) in the later layout, with a
// fourth object that shares the lamp's word, a hat with a word of clothes
// (from 200 on) and a text as wide as the screen, and a guard with no
// word: lamp 0 at location 0, key 1 carried, cloak 2 at location 2, spare
// lamp 3 at location 2, hat 4 at location 2, guard 5 at location 0.
// System message 28 is a later database's, not the early prompt.
Fixture stepFixture() {
  Fixture f(Machine::Spectrum, true);
  f.systemMessages[28] = "You don't have it.";
  // The three lists extended here run in parallel, indexed by object number. The fixture brings
  // objects 0 to 2, so the first entry of each insert belongs to object 3, the second to 4 and the
  // third to 5. An object added to one list must be added to all of them at the same position, or
  // texts, starting places and words stop matching.
  f.objects.insert(f.objects.end(),
                   {"A spare lamp", "A tall silk hat with a wide brim", "A guard"});
  f.objectStarts.insert(f.objectStarts.end(), {2, 2, 0});
  // Word 22 makes a lookup choose between objects 0 and 3, and 200 is the lowest word that counts
  // as clothes, so the hat sits right on that boundary. 255 is also what the noun flag holds when
  // the command has no noun, so the guard would answer to an absent noun if a lookup merely
  // compared words.
  f.objectWords.insert(f.objectWords.end(), {22, 200, 255});
  return f;
}

// What a case changes on top of a new game's state. Whatever it leaves out stays as the fixture
// started it, except the location, which is written for every case: one that names none is played
// at location 0.
struct Setup {
  uint8_t location = 0;
  // Flag 1, the number of things carried, is not worked out from `objects`; a case that moves
  // objects gives it here when the count matters. Worn things are not in it: the DROPALL case has
  // two objects carried and one worn, and sets it to 2.
  Pairs flags{};    // flag, value
  // The second number is either a real location or one of the special places kCarried, kWorn and
  // kNotCreated.
  Pairs objects{};  // object, location
};

// Writes straight into the state, past the engine's own rules, so a case can build a position that
// play would not reach. GetAtTheCapacity uses this: flag 1 says 4 while only the key is really
// carried, which shows that the limit is judged by the flag and not by counting objects.
void apply(const Setup& setup, State& state) {
  state.flags[kLocation] = setup.location;
  // The flags come after the location, so a pair for the location flag would win over `location`.
  // The index is not checked here: a setup may only name flags the state has, unlike a condition's
  // parameter, which may be 200.
  for (const auto& [flag, value] : setup.flags)
    state.flags[flag] = value;
  for (const auto& [object, at] : setup.objects)
    state.objects[object] = at;
}

// ------------------------------------------------------------- conditions

struct ConditionCase {
  // Becomes the last part of the test's name, so it must be unique within the table and made of
  // letters, digits and underscores. The designated initialisers in the table must follow the
  // order of these fields.
  const char* name;
  Condition condition;
  // At least one is required, since the test reads the first with at(), which throws on an empty
  // list; a second is optional and is passed as 0 when left out.
  std::vector<uint8_t> params;
  Setup setup{};
  // Has no default of its own, and a case that leaves it out would quietly expect false, so each
  // case spells it out.
  bool holds;
};

// googletest finds this by argument-dependent lookup, which is why it stands in the same namespace
// as the type. Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << c.name;
}

// Most conditions come with their opposite and with the boundary value: AtGt is tried at 2 against
// 1, which holds, and at 2 against 2, which does not. Cases without a setup lean on the fixture:
// AbsentHere has the lamp and the player both at location 0, and CarriedCarried has the key in
// hand from the start.
const ConditionCase kConditionCases[] = {
    {.name = "AtHere", .condition = Condition::At, .params = {1}, .setup = {.location = 1}, .holds = true},
    {.name = "AtElsewhere", .condition = Condition::At, .params = {2}, .setup = {.location = 1}, .holds = false},
    {.name = "NotAtHere", .condition = Condition::NotAt, .params = {1}, .setup = {.location = 1}, .holds = false},
    {.name = "NotAtElsewhere", .condition = Condition::NotAt, .params = {0}, .setup = {.location = 1}, .holds = true},
    {.name = "AtGtBeyond", .condition = Condition::AtGt, .params = {1}, .setup = {.location = 2}, .holds = true},
    {.name = "AtGtEqual", .condition = Condition::AtGt, .params = {2}, .setup = {.location = 2}, .holds = false},
    {.name = "AtLtBelow", .condition = Condition::AtLt, .params = {2}, .setup = {.location = 1}, .holds = true},
    {.name = "AtLtEqual", .condition = Condition::AtLt, .params = {1}, .setup = {.location = 1}, .holds = false},
    {.name = "PresentCarried", .condition = Condition::Present, .params = {1}, .setup = {.location = 2}, .holds = true},
    {.name = "PresentWorn", .condition = Condition::Present, .params = {1}, .setup = {.location = 2, .objects = {{1, kWorn}}}, .holds = true},
    {.name = "PresentHere", .condition = Condition::Present, .params = {2}, .setup = {.location = 2}, .holds = true},
    {.name = "PresentElsewhere", .condition = Condition::Present, .params = {0}, .setup = {.location = 2}, .holds = false},
    {.name = "PresentNotCreated", .condition = Condition::Present, .params = {0}, .setup = {.objects = {{0, kNotCreated}}}, .holds = false},
    {.name = "AbsentElsewhere", .condition = Condition::Absent, .params = {0}, .setup = {.location = 2}, .holds = true},
    {.name = "AbsentHere", .condition = Condition::Absent, .params = {0}, .holds = false},
    {.name = "AbsentCarried", .condition = Condition::Absent, .params = {1}, .holds = false},
    {.name = "WornWorn", .condition = Condition::Worn, .params = {1}, .setup = {.objects = {{1, kWorn}}}, .holds = true},
    {.name = "WornCarried", .condition = Condition::Worn, .params = {1}, .holds = false},
    {.name = "NotWornCarried", .condition = Condition::NotWorn, .params = {1}, .holds = true},
    {.name = "NotWornWorn", .condition = Condition::NotWorn, .params = {1}, .setup = {.objects = {{1, kWorn}}}, .holds = false},
    {.name = "CarriedCarried", .condition = Condition::Carried, .params = {1}, .holds = true},
    {.name = "CarriedWorn", .condition = Condition::Carried, .params = {1}, .setup = {.objects = {{1, kWorn}}}, .holds = false},
    {.name = "CarriedHere", .condition = Condition::Carried, .params = {0}, .holds = false},
    {.name = "NotCarrHere", .condition = Condition::NotCarried, .params = {0}, .holds = true},
    {.name = "NotCarrCarried", .condition = Condition::NotCarried, .params = {1}, .holds = false},
    // The first draw from seed 1 is 41: 41 % 100 + 1 is 42.
    {.name = "ChanceAtTheDraw", .condition = Condition::Chance, .params = {42}, .holds = true},
    {.name = "ChanceBelowTheDraw", .condition = Condition::Chance, .params = {41}, .holds = false},
    {.name = "ChanceNever", .condition = Condition::Chance, .params = {0}, .holds = false},
    {.name = "ChanceAlways", .condition = Condition::Chance, .params = {100}, .holds = true},
    {.name = "ZeroZero", .condition = Condition::Zero, .params = {20}, .holds = true},
    {.name = "ZeroSet", .condition = Condition::Zero, .params = {20}, .setup = {.flags = {{20, 1}}}, .holds = false},
    {.name = "ZeroBeyondTheFlags", .condition = Condition::Zero, .params = {200}, .holds = true},
    {.name = "NotZeroSet", .condition = Condition::NotZero, .params = {20}, .setup = {.flags = {{20, 255}}}, .holds = true},
    {.name = "NotZeroZero", .condition = Condition::NotZero, .params = {20}, .holds = false},
    {.name = "EqEqual", .condition = Condition::Eq, .params = {20, 7}, .setup = {.flags = {{20, 7}}}, .holds = true},
    {.name = "EqOther", .condition = Condition::Eq, .params = {20, 7}, .setup = {.flags = {{20, 8}}}, .holds = false},
    {.name = "GtGreater", .condition = Condition::Gt, .params = {20, 7}, .setup = {.flags = {{20, 8}}}, .holds = true},
    {.name = "GtEqual", .condition = Condition::Gt, .params = {20, 7}, .setup = {.flags = {{20, 7}}}, .holds = false},
    {.name = "LtLess", .condition = Condition::Lt, .params = {20, 7}, .setup = {.flags = {{20, 6}}}, .holds = true},
    {.name = "LtEqual", .condition = Condition::Lt, .params = {20, 7}, .setup = {.flags = {{20, 7}}}, .holds = false},
    {.name = "LtOnThePlayersLocation", .condition = Condition::Lt, .params = {35, 2}, .setup = {.location = 1}, .holds = true},
};

// Holds nothing itself; it only ties the parameter type to the tests. Each case becomes a test of
// its own that builds its own engine, so no case sees what another left behind.
class Conditions : public testing::TestWithParam<ConditionCase> {};

// The lambda names each test after its case instead of its index, so one can be run alone with a
// filter such as Engine/Conditions.HoldOrNot/AtHere, and adding a case in the middle does not
// rename the others.
INSTANTIATE_TEST_SUITE_P(Engine, Conditions, testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Conditions, HoldOrNot) {
  const ConditionCase& c = GetParam();
  Fixture f = stepFixture();
  // A fresh session for every case is what makes the Chance cases repeatable: they count on the
  // draw being the first one from seed 1. Anything that drew a number before the condition is
  // tested would shift the 42 they are built around.
  EngineInProcess run(f);
  apply(c.setup, run.session.state);
  // Taken after the setup, so that the comparison below sees only what the condition did and not
  // what the case arranged.
  const State before = run.session.state;
  // The call gets two bytes whatever the condition needs. With params {20, 7} p is {20, 7}; with
  // {1} it is {1, 0}, and the 0 is only filler.
  uint8_t p[2] = {c.params.at(0), c.params.size() > 1 ? c.params[1] : uint8_t{0}};
  EXPECT_EQ(conditionHolds(run.session, c.condition, p), c.holds);
  EXPECT_EQ(run.take(), "");
  // The whole state is compared, not just the flag or object tested. The Chance cases are held to
  // this too, although they draw a number.
  EXPECT_TRUE(run.session.state == before) << "a condition changed the state";
}

// --------------------------------------------------------------- actions

struct ActionCase {
  // Used as the test's name, with the same limits as in ConditionCase; the fields below are again
  // given in this order.
  const char* name;
  Action action;
  // May be empty, as many actions take no parameters; the test then passes zeros.
  std::vector<uint8_t> params{};
  Setup setup{};
  // Handed to the engine as its whole input before the action starts. Left out, the question meets
  // the end of input, which is not the same as an empty line: END plays again on "\n" but stops at
  // the end of input.
  std::string reply{};  // the player's answer to a question
  // Compared exactly, with the prompt, the echoed answer and the line ends. Left out, it means the
  // action must show nothing. Numbers are worked out from the flags: TURNS with 44 in flag 31 and
  // 1 in flag 32 shows 1 * 256 + 44 = 300.
  std::string shown{};
  // Next lets the scan go on with the following step. A refusal such as "It is not here." ends the
  // table instead, so a refused case has to say EndTable as well as its text.
  Outcome outcome = Outcome::Next;
  // Only the changes need listing, but the test holds all the other flags to their values after
  // the setup. AutodWorn lists flag 1 as 1 although it does not change: dropping a worn hat must
  // not lower the count of things carried. PLUS is capped, so 100 + 200 is expected as 255.
  Pairs flagsAfter{};    // flags that must hold these values after
  // As with the flags, an object not listed must stay where the setup put it. Listing one that
  // should not move, like the spare lamp in AutogTheFirstOfTheWord, only makes the point of the
  // case visible.
  Pairs objectsAfter{};  // objects that must be there after
};

// The same help for googletest's messages as for ConditionCase: the case's name in place of raw
// bytes.
void PrintTo(const ActionCase& c, std::ostream* os) {
  *os << c.name;
}

// Flag 1 starts at 1: the key is carried.  Laid out by hand, a case to a
// line or two.
// clang-format off
const ActionCase kActionCases[] = {
    // INVEN, DESC, DONE, OK
    {.name = "InvenCarriedThenWorn", .action = Action::Inven,
     .setup = {.objects = {{0, kWorn}, {2, kCarried}}},
     .shown = "You are carrying:\nA brass lamp (worn)\nA small key\nA wool cloak\n",
     .outcome = Outcome::EndTable},
    // The note that does not fit after the text ends in the last column
    // of a line of its own.
    {.name = "InvenWornNoteOnALineOfItsOwn", .action = Action::Inven,
     .setup = {.objects = {{1, 2}, {4, kWorn}}},
     .shown = "You are carrying:\nA tall silk hat with a wide brim\n" + std::string(25, ' ') +
              " (worn)\n",
     .outcome = Outcome::EndTable},
    {.name = "InvenNothing", .action = Action::Inven,
     .setup = {.objects = {{1, 1}}},
     .shown = "You are carrying:\nNothing at all.\n", .outcome = Outcome::EndTable},
    {.name = "DescEndsTheTableForADescription", .action = Action::Desc, .outcome = Outcome::Describe},
    {.name = "DoneEndsTheTable", .action = Action::Done, .outcome = Outcome::EndTable},
    {.name = "OkSaysSo", .action = Action::Ok, .shown = "OK.\n", .outcome = Outcome::EndTable},
    // QUIT and END ask, and read the answer after ">".
    {.name = "QuitConfirmedGoesOn", .action = Action::Quit, .reply = "yes\n",
     .shown = "Do you want to quit?\n>yes\n"},
    {.name = "QuitConfirmedInLowerCase", .action = Action::Quit, .reply = "  y\n",
     .shown = "Do you want to quit?\n>  y\n"},
    {.name = "QuitRefusedEndsTheTable", .action = Action::Quit, .reply = "no\n",
     .shown = "Do you want to quit?\n>no\n", .outcome = Outcome::EndTable},
    {.name = "QuitAtTheEndOfInputStops", .action = Action::Quit,
     .shown = "Do you want to quit?\n>\n", .outcome = Outcome::Stop},
    {.name = "EndAnsweredNoStops", .action = Action::End, .reply = "n\n",
     .shown = "The end. Play again?\n>n\nGoodbye.\n", .outcome = Outcome::Stop},
    {.name = "EndAnsweredOtherwisePlaysAgain", .action = Action::End, .reply = "yes\n",
     .shown = "The end. Play again?\n>yes\n", .outcome = Outcome::NewGame},
    {.name = "EndAnsweredWithNothingPlaysAgain", .action = Action::End, .reply = "\n",
     .shown = "The end. Play again?\n>\n", .outcome = Outcome::NewGame},
    {.name = "EndAtTheEndOfInputStops", .action = Action::End,
     .shown = "The end. Play again?\n>\n", .outcome = Outcome::Stop},
    // TURNS and SCORE compose one line.
    {.name = "TurnsOne", .action = Action::Turns, .setup = {.flags = {{31, 1}}},
     .shown = "You have taken 1 turn.\n"},
    {.name = "TurnsNone", .action = Action::Turns, .shown = "You have taken 0 turns.\n"},
    {.name = "TurnsCountsBothFlags", .action = Action::Turns,
     .setup = {.flags = {{31, 44}, {32, 1}}}, .shown = "You have taken 300 turns.\n"},
    {.name = "Score", .action = Action::Score, .setup = {.flags = {{30, 75}}},
     .shown = "You have scored 75%\n"},
    // Nothing shown, and the table goes on.
    {.name = "ClsWritesNothingAwayFromATerminal", .action = Action::Cls},
    {.name = "PauseGoesOnWithoutATerminal", .action = Action::Pause, .params = {0}},
    {.name = "Paper", .action = Action::Paper, .params = {3}},
    {.name = "Ink", .action = Action::Ink, .params = {3}},
    {.name = "Border", .action = Action::Border, .params = {3}},
    {.name = "Beep", .action = Action::Beep, .params = {20, 40}},
    // Objects.
    {.name = "DropallTakesCarriedAndWorn", .action = Action::Dropall, .setup = {
        .location = 1, .flags = {{1, 2}}, .objects = {{0, kWorn}, {2, kCarried}}},
     .flagsAfter = {{1, 0}}, .objectsAfter = {{0, 1}, {1, 1}, {2, 1}, {3, 2}}},
    {.name = "GetHere", .action = Action::Get, .params = {0},
     .flagsAfter = {{1, 2}}, .objectsAfter = {{0, kCarried}}},
    {.name = "GetCarried", .action = Action::Get, .params = {1},
     .shown = "You already have it.\n", .outcome = Outcome::EndTable, .flagsAfter = {{1, 1}}},
    {.name = "GetWorn", .action = Action::Get, .params = {1}, .setup = {.objects = {{1, kWorn}}},
     .shown = "You already have it.\n", .outcome = Outcome::EndTable},
    {.name = "GetElsewhere", .action = Action::Get, .params = {2},
     .shown = "It is not here.\n", .outcome = Outcome::EndTable, .objectsAfter = {{2, 2}}},
    {.name = "GetAtTheCapacity", .action = Action::Get, .params = {0}, .setup = {.flags = {{1, 4}}},
     .shown = "You can't carry more.\n", .outcome = Outcome::EndTable,
     .flagsAfter = {{1, 4}}, .objectsAfter = {{0, 0}}},
    {.name = "DropCarried", .action = Action::Drop, .params = {1}, .setup = {.location = 2},
     .flagsAfter = {{1, 0}}, .objectsAfter = {{1, 2}}},
    {.name = "DropWornIsNotCarried", .action = Action::Drop, .params = {1},
     .setup = {.flags = {{1, 0}}, .objects = {{1, kWorn}}},
     .shown = "You don't have it.\n", .outcome = Outcome::EndTable, .objectsAfter = {{1, kWorn}}},
    {.name = "DropHere", .action = Action::Drop, .params = {0},
     .shown = "You don't have it.\n", .outcome = Outcome::EndTable},
    {.name = "WearCarried", .action = Action::Wear, .params = {1},
     .flagsAfter = {{1, 0}}, .objectsAfter = {{1, kWorn}}},
    {.name = "WearWorn", .action = Action::Wear, .params = {1}, .setup = {.objects = {{1, kWorn}}},
     .shown = "You are wearing it.\n", .outcome = Outcome::EndTable},
    {.name = "WearNotCarried", .action = Action::Wear, .params = {0},
     .shown = "You don't have it.\n", .outcome = Outcome::EndTable, .objectsAfter = {{0, 0}}},
    {.name = "RemoveWorn", .action = Action::Remove, .params = {1},
     .setup = {.flags = {{1, 0}}, .objects = {{1, kWorn}}},
     .flagsAfter = {{1, 1}}, .objectsAfter = {{1, kCarried}}},
    {.name = "RemoveNotWorn", .action = Action::Remove, .params = {1},
     .shown = "You are not wearing it.\n", .outcome = Outcome::EndTable},
    {.name = "RemoveAtTheCapacity", .action = Action::Remove, .params = {0},
     .setup = {.flags = {{1, 4}}, .objects = {{0, kWorn}}},
     .shown = "Your hands are full.\n", .outcome = Outcome::EndTable, .objectsAfter = {{0, kWorn}}},
    {.name = "DestroyCarried", .action = Action::Destroy, .params = {1},
     .flagsAfter = {{1, 0}}, .objectsAfter = {{1, kNotCreated}}},
    {.name = "DestroyElsewhere", .action = Action::Destroy, .params = {2},
     .flagsAfter = {{1, 1}}, .objectsAfter = {{2, kNotCreated}}},
    {.name = "CreateHere", .action = Action::Create, .params = {2}, .setup = {
        .location = 1, .objects = {{2, kNotCreated}}},
     .flagsAfter = {{1, 1}}, .objectsAfter = {{2, 1}}},
    {.name = "CreateCarried", .action = Action::Create, .params = {1}, .setup = {.location = 1},
     .flagsAfter = {{1, 0}}, .objectsAfter = {{1, 1}}},
    {.name = "SwapExchangesLocations", .action = Action::Swap, .params = {1, 2},
     .flagsAfter = {{1, 1}}, .objectsAfter = {{1, 2}, {2, kCarried}}},
    {.name = "PlaceFromCarried", .action = Action::Place, .params = {1, 2},
     .flagsAfter = {{1, 0}}, .objectsAfter = {{1, 2}}},
    {.name = "PlaceIntoCarried", .action = Action::Place, .params = {2, kCarried},
     .flagsAfter = {{1, 2}}, .objectsAfter = {{2, kCarried}}},
    {.name = "PlaceCarriedToWorn", .action = Action::Place, .params = {1, kWorn},
     .flagsAfter = {{1, 0}}, .objectsAfter = {{1, kWorn}}},
    {.name = "PlaceElsewhere", .action = Action::Place, .params = {2, 0},
     .flagsAfter = {{1, 1}}, .objectsAfter = {{2, 0}}},
    // AUTOG and the others take the command's noun (flag 34) by the
    // object words, a present object first.
    {.name = "AutogTheFirstOfTheWord", .action = Action::Autog, .setup = {.flags = {{34, 22}}},
     .flagsAfter = {{1, 2}}, .objectsAfter = {{0, kCarried}, {3, 2}}},
    {.name = "AutogPrefersThePresentOne", .action = Action::Autog,
     .setup = {.location = 2, .flags = {{34, 22}}},
     .flagsAfter = {{1, 2}}, .objectsAfter = {{0, 0}, {3, kCarried}}},
    {.name = "AutogNoneHereTriesTheFirst", .action = Action::Autog,
     .setup = {.location = 1, .flags = {{34, 22}}},
     .shown = "It is not here.\n", .outcome = Outcome::EndTable},
    {.name = "AutogNoObjectOfTheWord", .action = Action::Autog, .setup = {.flags = {{34, 25}}},
     .shown = "You can't do that.\n", .outcome = Outcome::EndTable},
    // No noun names no object, not even the guard here, who has no word.
    {.name = "AutogNoNoun", .action = Action::Autog, .setup = {.flags = {{34, 255}}},
     .shown = "You can't do that.\n", .outcome = Outcome::EndTable},
    {.name = "Autod", .action = Action::Autod, .setup = {.location = 1, .flags = {{34, 23}}},
     .flagsAfter = {{1, 0}}, .objectsAfter = {{1, 1}}},
    {.name = "AutodWorn", .action = Action::Autod,
     .setup = {.location = 1, .flags = {{34, 200}}, .objects = {{4, kWorn}}},
     .flagsAfter = {{1, 1}}, .objectsAfter = {{4, 1}}},
    {.name = "AutodNotCarried", .action = Action::Autod, .setup = {.flags = {{34, 22}}},
     .shown = "You don't have it.\n", .outcome = Outcome::EndTable},
    {.name = "AutodNoNoun", .action = Action::Autod, .setup = {.flags = {{34, 255}}},
     .shown = "You can't do that.\n", .outcome = Outcome::EndTable},
    // AUTOW and AUTOR take only clothes, object words from 200 on.
    {.name = "Autow", .action = Action::Autow,
     .setup = {.flags = {{1, 2}, {34, 200}}, .objects = {{4, kCarried}}},
     .flagsAfter = {{1, 1}}, .objectsAfter = {{4, kWorn}}},
    {.name = "AutowNotCarried", .action = Action::Autow, .setup = {.flags = {{34, 200}}},
     .shown = "You don't have it.\n", .outcome = Outcome::EndTable},
    {.name = "AutowBelowWord200", .action = Action::Autow, .setup = {.flags = {{34, 23}}},
     .shown = "You can't do that.\n", .outcome = Outcome::EndTable},
    {.name = "AutowBelowWord200NotCarried", .action = Action::Autow,
     .setup = {.flags = {{34, 22}}},
     .shown = "You can't do that.\n", .outcome = Outcome::EndTable},
    {.name = "AutowNoNoun", .action = Action::Autow, .setup = {.flags = {{34, 255}}},
     .shown = "You can't do that.\n", .outcome = Outcome::EndTable},
    {.name = "Autor", .action = Action::Autor,
     .setup = {.flags = {{34, 200}}, .objects = {{4, kWorn}}},
     .flagsAfter = {{1, 2}}, .objectsAfter = {{4, kCarried}}},
    {.name = "AutorNotWorn", .action = Action::Autor,
     .setup = {.flags = {{1, 2}, {34, 200}}, .objects = {{4, kCarried}}},
     .shown = "You are not wearing it.\n", .outcome = Outcome::EndTable},
    {.name = "AutorBelowWord200", .action = Action::Autor,
     .setup = {.flags = {{1, 0}, {34, 23}}, .objects = {{1, kWorn}}},
     .shown = "You can't do that.\n", .outcome = Outcome::EndTable},
    {.name = "AutorBelowWord200NotWorn", .action = Action::Autor,
     .setup = {.flags = {{34, 23}}},
     .shown = "You can't do that.\n", .outcome = Outcome::EndTable},
    // The player and the messages.
    {.name = "GotoMovesWithoutADescription", .action = Action::Goto, .params = {2},
     .flagsAfter = {{35, 2}}},
    {.name = "Message", .action = Action::Message, .params = {2}, .shown = "Welcome!\n"},
    // Flags.
    {.name = "Set", .action = Action::Set, .params = {20}, .flagsAfter = {{20, 255}}},
    {.name = "Clear", .action = Action::Clear, .params = {20}, .setup = {.flags = {{20, 9}}},
     .flagsAfter = {{20, 0}}},
    {.name = "Plus", .action = Action::Plus, .params = {20, 5}, .setup = {.flags = {{20, 9}}},
     .flagsAfter = {{20, 14}}},
    {.name = "PlusStopsAt255", .action = Action::Plus, .params = {20, 200},
     .setup = {.flags = {{20, 100}}}, .flagsAfter = {{20, 255}}},
    {.name = "Minus", .action = Action::Minus, .params = {20, 5}, .setup = {.flags = {{20, 9}}},
     .flagsAfter = {{20, 4}}},
    {.name = "MinusStopsAt0", .action = Action::Minus, .params = {20, 10},
     .setup = {.flags = {{20, 9}}}, .flagsAfter = {{20, 0}}},
    {.name = "Let", .action = Action::Let, .params = {20, 77}, .flagsAfter = {{20, 77}}},
    {.name = "LetBeyondTheFlagsKeepsNothing", .action = Action::Let, .params = {36, 77}},
};
// clang-format on

class Actions : public testing::TestWithParam<ActionCase> {};

// Gives tests such as Engine/Actions.ShowChangeAndGoOn/GetHere. The prefix Engine is shared with
// the conditions, which works because the suite's name tells the two apart.
INSTANTIATE_TEST_SUITE_P(Engine, Actions, testing::ValuesIn(kActionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks four things for each action: the outcome, the text, the flags and the objects. In GetHere
// the lamp starts at location 0 with the player and flag 1 at 1; after the action the expected
// state has the lamp at kCarried and flag 1 at 2, with nothing else moved.
TEST_P(Actions, ShowChangeAndGoOn) {
  const ActionCase& c = GetParam();
  Fixture f = stepFixture();
  EngineInProcess run(f, c.reply);
  apply(c.setup, run.session.state);
  // Copied after the setup and before the action, then changed by the case's own lists. This is
  // what turns a short list of changes into a check of every flag and object.
  State expected = run.session.state;
  for (const auto& [flag, value] : c.flagsAfter)
    expected.flags[flag] = value;
  for (const auto& [object, at] : c.objectsAfter)
    expected.objects[object] = at;

  // Unlike the conditions, an action may have no parameters at all, so the first is guarded as
  // well: INVEN is passed {0, 0}.
  uint8_t p[2] = {c.params.size() > 0 ? c.params[0] : uint8_t{0},
                  c.params.size() > 1 ? c.params[1] : uint8_t{0}};
  // The action has to run before take(), which hands over the text shown so far.
  EXPECT_EQ(carryOut(run.session, c.action, p), c.outcome);
  EXPECT_EQ(run.take(), c.shown);
  // Flags and objects are compared one after the other and not as a whole State, so a failure
  // prints which of the two differs along with its values.
  EXPECT_EQ(run.session.state.flags, expected.flags);
  EXPECT_EQ(run.session.state.objects, expected.objects);
}

// ANYKEY's message stands on the machine's row for it: the last of the
// Spectrum's 24, the last of the CPC's 25, below the 23 its text scrolls
// in, so two blank rows stand before it once the text scrolls.
TEST(Anykey, StandsOnTheMachinesRowForIt) {
  struct Case {
    Machine machine;
    int linesBefore;  // lines of text shown before
    // Line ends expected between the text before and the message.
    int blankRows;
  };
  // Up to the scroll, the count is the rows above the message less the lines already shown: 23 -
  // 22 = 1 on the Spectrum, 24 - 14 = 10 on the CPC. After it, more lines change nothing: the
  // Spectrum stays at 0 and the CPC at 2, which is why 30 and 40 lines are tried.
  const Case cases[] = {
      {Machine::Spectrum, 0, 23}, {Machine::Spectrum, 22, 1},
      {Machine::Spectrum, 30, 0}, {Machine::Cpc, 0, 24},
      {Machine::Cpc, 14, 10},     {Machine::Cpc, 40, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.linesBefore) + " lines before, " +
                 traitsOf(c.machine).name);
    Fixture f(c.machine, true);
    EngineInProcess run(f);
    // Message 2 is "Welcome!", which takes exactly one line, so carrying it out n times puts n
    // lines on the screen. A longer or wrapped message would upset the counts in the table.
    uint8_t p[2] = {2, 0};
    for (int i = 0; i < c.linesBefore; ++i)
      carryOut(run.session, Action::Message, p);
    // Throws away the captured text, so that the next take() holds only what ANYKEY wrote. The
    // engine's idea of the current row must survive this, as the expected blank rows depend on the
    // lines shown before.
    run.take();
    EXPECT_EQ(carryOut(run.session, Action::Anykey, p), Outcome::Next);
    // The message is expected right after the blank rows, so one row too many or too few fails the
    // case.
    EXPECT_EQ(run.take(), std::string(static_cast<size_t>(c.blankRows), '\n') +
                              "Press any key.\n");
  }
}

// The one object word table lookup, on its own.
TEST(ObjectNamed, PresentBeforeFirstAndNoneAsMinusOne) {
  Fixture f = stepFixture();
  EngineInProcess run(f);
  // Object 0 wins over object 3, which has the same word but lies at location 2.
  EXPECT_EQ(objectNamed(run.session, 22), 0);
  run.session.state.flags[kLocation] = 2;
  // With the player at location 2 the spare lamp is present and lamp 0 is not, so the higher
  // number is returned: being present counts before coming first in the table.
  EXPECT_EQ(objectNamed(run.session, 22), 3);
  EXPECT_EQ(objectNamed(run.session, 24), 2);
  // 0 is a real object, the lamp, so a word without an object needs a value outside the object
  // numbers. Callers have to test for -1 before using the result as an index.
  EXPECT_EQ(objectNamed(run.session, 99), -1);
  // The guard here has no word: 255 is no noun.
  run.session.state.flags[kLocation] = 0;
  // The guard is present and its entry in the word table is 255, so a plain comparison would
  // return 5. The lookup has to turn 255 away before it searches.
  EXPECT_EQ(objectNamed(run.session, 255), -1);
}

// The worn note runs on while it fits, to the last column; past it, it
// ends in the last column of the next line (a note wider than the screen
// starts the line).
TEST(WornNoteIndent, OnTheLineWhileItFits) {
  // `column` is how much of the line the object's text has filled, `length` that of the note, and
  // `width` that of the screen.
  struct Case {
    int column, length, width;
    // Empty means the note stays on the same line. That differs from 0, which means a new line
    // with no blanks before the note.
    std::optional<int> blanks;
  };
  // The note fits while column + length is at most width: 25 + 7 = 32 stays, while 26 + 7 = 33
  // moves to a new line after 32 - 7 = 25 blanks. The pair {32, 7} is the hat's full line from
  // InvenWornNoteOnALineOfItsOwn. For a note of 45 on 40 columns the difference would be -5, and 0
  // is expected instead.
  const Case cases[] = {
      {0, 7, 32, std::nullopt}, {25, 7, 32, std::nullopt}, {26, 7, 32, 25},
      {32, 7, 32, 25},          {21, 20, 32, 12},          {20, 20, 40, std::nullopt},
      {3, 45, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " + " + std::to_string(c.length) + " in " +
                 std::to_string(c.width));
    EXPECT_EQ(wornNoteIndent(c.column, c.length, c.width), c.blanks);
  }
}

}  // namespace
