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

void annotate(Listing& l, quill::Annotation kind, const uint8_t params[2]) {
  const quill::DatabaseHeader& h = l.game.header;
  switch (kind) {
    case quill::Annotation::Location:
      annotateOne(l, h.locationTextTable, params[0]);
      break;
    case quill::Annotation::Message:
      annotateOne(l, h.messageTextTable, params[0]);
      break;
    case quill::Annotation::Object:
      annotateOne(l, h.objectTextTable, params[0]);
      break;
    case quill::Annotation::ObjectPair:
      // The second object comes first.
      annotateTwo(l, h.objectTextTable, params[1], h.objectTextTable, params[0]);
      break;
    case quill::Annotation::ObjectLocation:
      annotateTwo(l, h.objectTextTable, params[0], h.locationTextTable, params[1]);
      break;
    case quill::Annotation::None:
      break;
  }
}

// A condition or action: its name, its parameters as each is read, and
// with -V the texts they name.
void listStep(Listing& l, quill::StepWalk& walk, const quill::Step& step, const char* name,
              quill::Annotation annotation) {
  l.stream().puts(name);
  uint8_t params[2] = {0, 0};
  for (int i = 0; i < step.params; ++i) {
    params[i] = walk.parameter();
    listParameter(l, params[i]);
  }
  if (!l.options.verbose)
    return;
  l.sink.indent = 44;
  annotate(l, annotation, params);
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
      listStep(l, walk, step, info.name, info.annotation);
      s.put('\n');
    }
    s.puts("                 Actions:\n");
    while (walk.nextAction(step)) {
      s.printf("%4x:               ", step.address);
      const quill::ActionInfo& info = l.game.action(step.opcode);
      listStep(l, walk, step, info.name, info.annotation);
      s.put('\n');
    }
  }
  s.put('\n');
}

}  // namespace dorvane::listing
