// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/listing.h"
#include "quill/condact.h"

namespace dorvane::listing {

namespace {

void listParameter(Listing& l, uint8_t value) {
  l.stream().printf("%4d ", value);
}

// One-parameter annotations put their semicolon in column 44.
void annotateOne(Listing& l, uint16_t table, uint8_t n) {
  l.stream().puts("            ;");
  printText(l, table, n);
}

// The two-text annotations: the first after seven spaces (two parameters
// already fill five more columns), the second after a blank line, again
// with its semicolon in column 44.
void annotateTwo(Listing& l, uint16_t firstTable, uint8_t first,
                 uint16_t secondTable, uint8_t second) {
  l.stream().puts("       ;");
  printText(l, firstTable, first);
  l.stream().puts("\n\n                                ");
  annotateOne(l, secondTable, second);
}

// In a verbose listing, the texts that the parameters name.
void annotate(Listing& l, quill::ParameterKind kind, const uint8_t params[2]) {
  const quill::DatabaseHeader& h = l.game.header;
  switch (kind) {
    case quill::ParameterKind::Location:
      annotateOne(l, h.locationTextTable, params[0]);
      break;
    case quill::ParameterKind::Message:
      annotateOne(l, h.messageTextTable, params[0]);
      break;
    case quill::ParameterKind::Object:
      annotateOne(l, h.objectTextTable, params[0]);
      break;
    case quill::ParameterKind::TwoObjects:
      // The second object comes first.
      annotateTwo(l, h.objectTextTable, params[1], h.objectTextTable, params[0]);
      break;
    case quill::ParameterKind::ObjectLocation:
      annotateTwo(l, h.objectTextTable, params[0], h.locationTextTable, params[1]);
      break;
    case quill::ParameterKind::Numbers: break;
  }
}

// A condition or action: its name in a field of seven (an unnamed opcode
// leaves it out), its parameters as each is read, and in a verbose listing
// the texts they name.
void listStep(Listing& l, quill::StepWalk& walk, const quill::Step& step,
              const char* name, quill::ParameterKind kind) {
  if (*name != '\0')
    l.stream().printf("%-7s", name);
  uint8_t params[2] = {0, 0};
  for (int i = 0; i < step.params; ++i) {
    params[i] = walk.parameter();
    listParameter(l, params[i]);
  }
  if (!l.options.verbose)
    return;
  l.sink.indent = 44;
  annotate(l, kind, params);
}

}  // namespace

void listCondActTable(Listing& l, uint16_t table) {
  text::OutputStream& s = l.stream();
  for (quill::EntryWalk entry(l.game, table); !entry.atEnd(); entry.next()) {
    s.printf("%4x: ", entry.address());
    printWordOf(l, entry.verb());
    s.put(' ');
    printWordOf(l, entry.noun());
    s.puts("  Conditions:\n");
    quill::StepWalk walk(l.game, entry.list());
    quill::Step step;
    while (walk.nextCondition(step)) {
      s.printf("%4x:               ", step.address);
      const quill::ConditionInfo& info = quill::conditionInfo(step.opcode);
      listStep(l, walk, step, info.name, info.parameterKind);
      s.put('\n');
    }
    s.puts("                 Actions:\n");
    while (walk.nextAction(step)) {
      s.printf("%4x:               ", step.address);
      const quill::ActionInfo& info = l.game.action(step.opcode);
      listStep(l, walk, step, info.name, info.parameterKind);
      s.put('\n');
    }
  }
  s.put('\n');
}

}  // namespace dorvane::listing
