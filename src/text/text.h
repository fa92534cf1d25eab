// SPDX-License-Identifier: GPL-3.0-or-later
// Database texts as they are shown: each machine's codes decoded once, and
// the renderers over them.  This header is the folder's table of contents:
//   decoder.h        each machine's codes as characters and controls, a
//                    control's parameters read at the cursor, tokens expanded
//   text_budget.h    how far texts built whole may expand
//   printer.h        printing stored texts through one renderer
//   plain_text.h     the renderer of plain characters, onto a sink
//   zxml_text.h      the renderer of ZXML markup
//   reader_text.h    the renderer of Unicode: a text with its controls
//                    beside it, as the exports give it
//   charset.h        each machine's characters in Unicode
//   char_sink.h      what plain characters are written to, keeping the
//                    screen column
//   stream_sink.h    a sink that writes a stream, broken at the screen's width
//   screen.h         the screen of a game in play, a sink, and its layouts
//   game_words.h     the words a game has whole, and its habit where the
//                    screen's edge falls between two words
//   soft_break.h     what --reflow makes of a break the screen made at its
//                    width: nothing, a blank or a line break
//   reflow.h         --reflow: the screen's lines as wrapped paragraphs
//   shown_text.h     a stored text laid out alone as the screen shows it,
//                    onto a layout or kept as a string
//   output_stream.h  the bytes a program writes, buffered
//   output_file.h    where they go: standard output or a file, opened,
//                    emptied and closed
#ifndef DORVANE_TEXT_TEXT_H_
#define DORVANE_TEXT_TEXT_H_

#include "text/char_sink.h"
#include "text/charset.h"
#include "text/decoder.h"
#include "text/game_words.h"
#include "text/output_file.h"
#include "text/output_stream.h"
#include "text/plain_text.h"
#include "text/printer.h"
#include "text/reader_text.h"
#include "text/reflow.h"
#include "text/screen.h"
#include "text/shown_text.h"
#include "text/soft_break.h"
#include "text/stream_sink.h"
#include "text/text_budget.h"
#include "text/zxml_text.h"

#endif  // DORVANE_TEXT_TEXT_H_
