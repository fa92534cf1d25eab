// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/endless_frame.h"

#include "base/memory.h"
#include "quill/condact.h"

namespace dorvane::exports {

namespace {

// The actions that can end the process table (some only in some states)
// or wait for a line, which breaks the loop.
bool canBreakTheFrame(quill::Action action) {
  switch (action) {
    case quill::Action::Inven:
    case quill::Action::Quit:
    case quill::Action::End:
    case quill::Action::Done:
    case quill::Action::Ok:
    case quill::Action::Save:
    case quill::Action::Load:
    case quill::Action::Get:
    case quill::Action::Drop:
    case quill::Action::Wear:
    case quill::Action::Remove:
    case quill::Action::Autog:
    case quill::Action::Autod:
    case quill::Action::Autow:
    case quill::Action::Autor: return true;
    default: return false;
  }
}

}  // namespace

std::optional<uint16_t> endlessFrameEntry(const quill::Game& game) {
  try {
    for (quill::EntryWalk entry(game, game.header.processTable); !entry.atEnd();
         entry.next()) {
      quill::StepWalk walk(game, entry.list());
      quill::Step step;
      if (walk.nextCondition(step))
        continue;  // whether it runs depends on the state
      while (walk.nextAction(step)) {
        for (int i = 0; i < step.params; ++i)
          walk.parameter();
        const quill::Action action = game.action(step.opcode).action;
        if (action == quill::Action::Desc)
          return entry.address();
        if (canBreakTheFrame(action))
          return std::nullopt;
      }
    }
  } catch (const base::InvalidAddress&) {
  }
  return std::nullopt;
}

}  // namespace dorvane::exports
