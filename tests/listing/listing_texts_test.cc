// SPDX-License-Identifier: GPL-3.0-or-later
// The listing's texts: one text by number, a whole listed section; then
// the four text sections of real listings, and what a damaged database
// does to them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/dorvane/faults.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "support/child_process.h"
#include "listing/listing.h"

using namespace dorvane::support;

namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

const Machine S = Machine::Spectrum;
const Machine Cpc = Machine::Cpc;
const Machine C64 = Machine::C64;

// The prefix of a continuation line while the sink's indent is 0: a newline and six blanks, as
// wide as the indent that ends a heading, so wrapped text lines up with the text's first line.
const std::string kBreak = "\n      ";

// The plural is formed by adding an s to the name whatever the count is, so one object gives
// "There are 1 Objects."
std::string countLine(const char* name, int count) {
  return format("\nThere are %d %ss.\n", count, name);
}

// The address is padded with blanks, not zeros, to four places: 0x0100 comes out as " 100". The
// string ends with the blanks that precede the text, so a body can be appended directly.
std::string heading(uint16_t at, const char* name, int k) {
  return format("\n%4x: %s %d:\n      ", at, name, k);
}

// Reads a little-endian word straight from the fixture's memory. The cast wraps the second index,
// so a word at 0xFFFF takes its high byte from address 0 instead of indexing past the end.
uint16_t wordAt(Fixture& f, uint16_t at) {
  const std::vector<uint8_t>& m = f.memory();
  return static_cast<uint16_t>(m[at] | m[static_cast<uint16_t>(at + 1)] << 8);
}

// A listed section: the count line, each text under the heading with the
// address where it lies, and the final newline (none when it is empty).
std::string listed(const char* name, uint16_t first,
                   const std::vector<uint16_t>& starts, const Texts& bodies) {
  std::string s = countLine(name, static_cast<int>(bodies.size()));
  // An empty section still shows the heading of number 0, at the address its pointer gives. It
  // returns before starts is touched, so starts may be empty too.
  if (bodies.empty())
    return s + heading(first, name, 0);
  // The first heading takes its address from the caller, normally the word in the pointer table,
  // so a test can give an address other than the layout's. Later headings use starts, which
  // therefore needs an entry for each further body.
  for (size_t k = 0; k < bodies.size(); ++k)
    s += heading(k == 0 ? first : starts[k], name, static_cast<int>(k)) +
         bodies[k];
  return s + "\n";
}

// The object position and word lines that the listing puts between the
// messages and the system messages, for the default objects: lamp in
// room 0, key carried, cloak in room 2.
std::string objectStarts(uint16_t table) {
  // One byte per object, so each line's address is one higher than the line before. The texts are
  // fixed: they hold only while a test leaves the fixture's default object positions alone.
  return format("\n%4x: Object   0 is initially in room   0.", table) +
         format("\n%4x: Object   1 is initially carried.", table + 1) +
         format("\n%4x: Object   2 is initially in room   2.", table + 2) +
         "\n";
}

// Word names are four characters wide: KEY is filled up with a blank and CLOA is all that is kept
// of the third name.
std::string objectWords(uint16_t table) {
  return format("\n%4x: Object   0 named LAMP", table) +
         format("\n%4x: Object   1 named KEY ", table + 1) +
         format("\n%4x: Object   2 named CLOA", table + 2) + "\n";
}

// -------------------------------------------------------------- printText

std::string printed(InProcess& run, uint16_t table, uint8_t n) {
  // Returns only what this call wrote, since take() hands over the output gathered since the last
  // take; tests can therefore call this repeatedly on one run.
  printText(run.listing, table, n);
  return run.take();
}

TEST(PrintText, FollowsThePointerTable) {
  Fixture f(S);
  const FixtureLayout l = f.build();
  // Table entries are two bytes, so +2 is the entry of message 1. It now points at the third
  // object's text, while message 2 still comes out as its own text: each number is looked up
  // through its own word, not by counting texts from the first.
  f.pokeWord(static_cast<uint16_t>(l.messageTextTable + 2), l.objectTexts[2]);
  InProcess run(f);
  EXPECT_EQ(printed(run, run.game.header.messageTextTable, 0), "The lamp glows.");
  EXPECT_EQ(printed(run, run.game.header.messageTextTable, 1), "A wool cloak");
  EXPECT_EQ(printed(run, run.game.header.messageTextTable, 2), "Welcome!");
}

// The width count starts at 0 whatever is on the line already, and the
// caller's indent makes the continuation prefix.
TEST(PrintText, StartsAtColumn0AndKeepsTheIndent) {
  // Forty characters against the Spectrum's 32 columns, so the break falls after the 5 and eight
  // characters are left for the second line.
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  Fixture f(S);
  f.messages = {text};
  InProcess run(f);
  // If the count went on from 20, the break would come after 12 characters instead of 32.
  run.sink.setColumn(20);
  EXPECT_EQ(printed(run, run.game.header.messageTextTable, 0),
            text.substr(0, 32) + kBreak + text.substr(32));
  // A non-zero indent changes the prefix to that many blanks and a semicolon, in place of the six
  // blanks.
  run.sink.indent = 44;
  EXPECT_EQ(printed(run, run.game.header.messageTextTable, 0),
            text.substr(0, 32) + "\n" + spaces(44) + ";" + text.substr(32));
  EXPECT_EQ(run.sink.indent, 44);
  // The prefix is not counted: 40 characters less the 32 of the first line leave column 8.
  EXPECT_EQ(run.sink.column(), 8);
}

TEST(PrintText, Tab31ParameterIsNoEndCode) {
  Fixture f(S);
  // Code 23 is TAB and takes two parameters, here 31 and 0. The s suffix keeps the zero byte,
  // which would otherwise end the string, and the literal is split because b would be read as
  // another digit of the hex escape.
  f.messages = {"a\x17\x1f\x00" "b"s};
  InProcess run(f);
  // The a stands in column 0 and the tab moves to column 31, which takes 30 blanks. The b then
  // fills the last of the 32 columns, and that alone brings on the line break.
  EXPECT_EQ(printed(run, run.game.header.messageTextTable, 0),
            "a" + spaces(30) + "b" + kBreak);
  InProcess zxml(f, RenderMode::Zxml);
  EXPECT_EQ(printed(zxml, zxml.game.header.messageTextTable, 0), "a<TAB31>b");
}

TEST(PrintText, PointerOutsideTheWindowStops) {
  struct Case {
    Machine machine;
    uint16_t table;   // 0: the message table with word 1 poked to `text`
    uint16_t text;
    const char* error;
  };
  // The first three rows put a message's pointer just outside the machine's window. In the last,
  // the table's low byte at 0xACFF is still inside and the high byte at 0xAD00 is not, so the
  // address reported is that of the pointer's second half.
  const Case cases[] = {
      {Cpc, 0, 0xC000,
       "\nInvalid address c000 requested. Probably not a Quilled game.\n"},
      {C64, 0, 0x0400,
       "\nInvalid address 0400 requested. Probably not a Quilled game.\n"},
      {S, 0, 0x4000,
       "\nInvalid address 4000 requested. Try including the -L option.\n"},
      // The table itself straddles the end of the window.
      {C64, 0xACFF, 0,
       "\nInvalid address ad00 requested. Probably not a Quilled game.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Fixture f(c.machine);
    const FixtureLayout l = f.build();
    f.pokeWord(static_cast<uint16_t>(l.messageTextTable + 2), c.text);
    InProcess run(f);
    // Runs the call in this process and catches the address of the outside read, which would end a
    // run of the program. Rows with their own table ask for number 0; the others ask for number 1,
    // whose word was poked above.
    const std::optional<uint16_t> fault = invalidAddressOf([&] {
      printText(run.listing, c.table != 0 ? c.table : run.game.header.messageTextTable,
                c.table != 0 ? 0 : 1);
    });
    // An assertion, not an expectation, because the fault is dereferenced next.
    ASSERT_TRUE(fault) << "printText returned";
    EXPECT_EQ(
        invalidAddressReport(run.game.machine,
                             OutsideRead{.address = *fault, .layout = run.game.layout}),
        c.error);
    // The pointer is followed before anything is written, so no partial text is left behind.
    EXPECT_EQ(run.take(), "");
  }
}

// -------------------------------------------------------- listTextSection

std::string section(InProcess& run, const char* name, uint16_t first,
                    uint8_t count) {
  listTextSection(run.listing, name, first, count);
  return run.take();
}

// Headings name where the walk finds each text; the pointer table past
// word 0 is never read, so pointers into nowhere change nothing.
TEST(ListTextSection, HeadingsFollowTheWalk) {
  // Each text takes its length plus one end byte: "One" takes 4, the empty text 1 and "Three" with
  // its carriage return 7. The headings are therefore expected at a, a + 4, a + 5 and a + 12.
  Fixture f(S);
  f.messages = {"One", "", "Three\r", "Four"};
  const FixtureLayout l = f.build();
  // Only words 1 to 3 are spoiled. The pokes must follow build(), which supplies the table's
  // address.
  for (int k = 1; k < 4; ++k)
    f.pokeWord(static_cast<uint16_t>(l.messageTextTable + 2 * k), 0x0100);
  InProcess run(f);
  const uint16_t a = l.messageTexts[0];
  EXPECT_EQ(section(run, "Message", a, 4),
            "\nThere are 4 Messages.\n" + heading(a, "Message", 0) + "One" +
                heading(a + 4, "Message", 1) + heading(a + 5, "Message", 2) +
                "Three" + kBreak + heading(a + 12, "Message", 3) + "Four\n");
}

// The count, not the section's size, decides how many texts are listed.
TEST(ListTextSection, CountDecidesHowManyTexts) {
  Fixture f(S);
  f.objects = {"Lamp", "Key"};
  const FixtureLayout l = f.build();
  InProcess run(f);
  const uint16_t a = l.objectTexts[0];
  // The second object, Key, is stored right behind Lamp but must not appear.
  EXPECT_EQ(section(run, "Object", a, 1),
            "\nThere are 1 Objects.\n" + heading(a, "Object", 0) + "Lamp\n");
}

TEST(ListTextSection, EmptySectionReadsNothing) {
  Fixture f(Cpc);
  InProcess run(f);
  // Outside the window: reading it would stop the run.
  EXPECT_EQ(section(run, "Message", 0x0100, 0),
            "\nThere are 0 Messages.\n\n 100: Message 0:\n      ");
  EXPECT_EQ(run.sink.column(), 0);
}

TEST(ListTextSection, ResetsIndentAndTheColumnAfterEveryHeading) {
  const std::string k32 = "abcdefghijklmnopqrstuvwxyz012345";
  Fixture f(S);
  // The first text fills all 32 columns, so it ends in a break that would show a wrong indent. The
  // other two have 20 characters each: if the column carried over, the third would break after 12.
  f.messages = {k32, "0123456789abcdefghij", "0123456789abcdefghij"};
  const FixtureLayout l = f.build();
  InProcess run(f);
  run.sink.indent = 44;
  run.sink.setColumn(20);
  // With end bytes the texts take 33 and 21 bytes, which puts the later headings at a + 33 and a +
  // 54.
  const uint16_t a = l.messageTexts[0];
  EXPECT_EQ(section(run, "Message", a, 3),
            countLine("Message", 3) + heading(a, "Message", 0) + k32 + kBreak +
                heading(a + 33, "Message", 1) + "0123456789abcdefghij" +
                heading(a + 54, "Message", 2) + "0123456789abcdefghij\n");
  EXPECT_EQ(run.sink.indent, 0);
  EXPECT_EQ(run.sink.column(), 0);
}

TEST(ListTextSection, Tab31ParameterIsNoEndCode) {
  Fixture f(S);
  f.messages = {"a\x17\x1f\x00" "b"s, "c"};
  const FixtureLayout l = f.build();
  const uint16_t a = l.messageTexts[0];
  InProcess run(f);
  // The first text is five bytes and an end byte, so message 1 starts at a + 6. Were the parameter
  // 31 taken for the end, the walk would find message 1 at a + 3.
  EXPECT_EQ(section(run, "Message", a, 2),
            countLine("Message", 2) + heading(a, "Message", 0) + "a" +
                spaces(30) + "b" + kBreak + heading(a + 6, "Message", 1) +
                "c\n");
  InProcess zxml(f, RenderMode::Zxml);
  EXPECT_EQ(section(zxml, "Message", a, 2),
            countLine("Message", 2) + heading(a, "Message", 0) + "a<TAB31>b" +
                heading(a + 6, "Message", 1) + "c\n");
}

// ------------------------------------------------------------ end to end

// The texts of the four sections, as stored or as listed.
struct Sections {
  Texts objects, locations, messages, systemMessages;
};

// Each switch leaves a section out of the listing. The objects and locations stay in; the error
// tests below drop them by adding -SO and -SL.
const std::vector<std::string> kTextArgs = {"-SC", "-SN", "-SV", "-SU"};

// Builds the whole expected output in the order the program writes it. The fixture must be built
// already, since the addresses come from its layout and the pointers from its memory.
std::string expectedListing(Fixture& f, const Sections& body) {
  const FixtureLayout& l = f.layout();
  std::string s = format("%4x: Player can carry 4 objects.\n\n", l.header);
  s += listed("Object", wordAt(f, l.objectTextTable), l.objectTexts,
              body.objects);
  s += listed("Location", wordAt(f, l.locationTextTable), l.locationTexts,
              body.locations);
  s += listed("Message", wordAt(f, l.messageTextTable), l.messageTexts,
              body.messages);
  s += objectStarts(l.objectStartTable);
  // An early Spectrum database has no pointer table for the system messages: the layout's address
  // is that of the first text itself. Everywhere else it has to be read through the table's first
  // word.
  const bool early = f.machine() == S && !f.later();
  // The word lines are expected only for later databases, and not on the C64.
  if (f.later() && f.machine() != C64)
    s += objectWords(l.objectWordTable);
  s += listed("System message",
              early ? l.systemMessageTable : wordAt(f, l.systemMessageTable),
              l.systemMessageTexts, body.systemMessages);
  return s;
}

// Puts the stored texts into the fixture, writes one file and runs the program on it twice, as
// plain text and with -TZ. The fixture's own texts are replaced, so a caller needs to set only
// machine, version and tokens beforehand.
void expectListing(Fixture& f, const Sections& stored, const Sections& plain,
                   const Sections& zxml) {
  f.objects = stored.objects;
  f.locations = stored.locations;
  f.messages = stored.messages;
  f.systemMessages = stored.systemMessages;
  f.build();
  const std::string path = f.write();
  std::vector<std::string> args = {path};
  if (f.machine() == S && f.later())
    args.push_back("-L");
  args.insert(args.end(), kTextArgs.begin(), kTextArgs.end());
  for (const Sections* body : {&plain, &zxml}) {
    // The mode is told by the address of the element, not its contents, so plain and zxml must be
    // two separate objects.
    const bool markup = body == &zxml;
    SCOPED_TRACE(markup ? "ZXML" : "plain");
    std::vector<std::string> run = args;
    if (markup)
      run.push_back("-TZ");
    const RunResult r = runDorvane(run);
    EXPECT_EQ(r.out, expectedListing(f, *body));
    EXPECT_EQ(r.err, announcement(f.machine()));
    EXPECT_EQ(r.exitCode, 0);
  }
}

const std::string k40 = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
// Built from k40, so it must stay below it: variables of one file are initialised in the order
// they are defined.
const std::string k32 = k40.substr(0, 32);

TEST(TextListing, EarlySpectrum) {
  Texts system(32);
  // Code 17 sets the paper colour and takes one parameter. Plain text drops both bytes.
  system[0] = "Dark\x11\x01" "!";
  system[5] = "What now?";
  system[31] = "End\x06" ".";
  // Literals are split wherever the next letter would extend a hex escape, and carry the s suffix
  // where a parameter is 0. BRIGHT is given 8 to show that any non-zero value counts as on. Byte
  // 0xA5 is a token in later databases only; here it leaves nothing in either mode.
  const Sections stored = {
      {"Brass lamp", "", k40},
      {"Hall\x10\x02" "red\x10\x00\x06" "x"s,
       "A\x17\x0a\x00" "B\x12\x01" "F\x12\x00\x13\x08" "b\x13\x00\x14\x01"
       "i\x14\x00\x15\x01" "o\x15\x00"s,
       "ab\x08" "c5% <&> `\x7f\x16'\"\xa5!\r"},
      {"x\x17\x1f\x00" "y"s, k32 + "\r", "\b" + k40.substr(0, 33) + "h"},
      system};
  Texts systemPlain(32), systemZxml(32);
  systemPlain[0] = "Dark!";
  systemZxml[0] = "Dark<PAPER=1>!";
  systemPlain[5] = systemZxml[5] = "What now?";
  // Code 6 moves on to the next half of the line: from column 3 to 16 is 13 blanks. In the first
  // location it starts from column 7, which gives 9.
  systemPlain[31] = "End" + spaces(13) + ".";
  systemZxml[31] = "End<,>.";
  // A full line followed by a carriage return gives two breaks, one for the width and one for the
  // code. A leading backspace takes the count one below 0, so 33 characters fit before the break
  // and only the h moves down.
  const Sections plain = {
      {"Brass lamp", "", k32 + kBreak + "6789ABCD"},
      {"Hallred" + spaces(9) + "x", "A" + spaces(9) + "BFbio",
       "ab\bc5% <&> `?'\"!" + kBreak},
      {"x" + spaces(30) + "y" + kBreak, k32 + kBreak + kBreak,
       "\b" + k40.substr(0, 33) + kBreak + "h"},
      systemPlain};
  // Markup is not wrapped, so the 40 characters stay on one line. The percent sign is itself
  // written as an escape, because it introduces the codes that have no tag.
  const Sections zxml = {
      {"Brass lamp", "", k40},
      {"Hall<INK=2>red<INK=0><,>x",
       "A<TAB10>B<BLINK>F</BLINK><BRIGHT>b</BRIGHT><INVERSE>i</INVERSE>"
       "<OVER>o</OVER>",
       "ab%8;c5%25; &lt;&amp;&gt; &pound;&copy;%16;'\"!<BR>"},
      {"x<TAB31>y", k32 + "<BR>", "%8;" + k40.substr(0, 33) + "h"},
      systemZxml};
  Fixture f(S);
  expectListing(f, stored, plain, zxml);
}

TEST(TextListing, LaterSpectrumWithTokens) {
  Fixture f(S, true);
  // 165 "the ", 166 "you ", 167 "and ", 168 "&", 169 INK, 170 TAB,
  // 171 ten letters.
  f.tokens = {"##", "the ", "you ", "and ", "&", "\x10", "\x17", "abcdefghij"};
  const std::string k10 = "abcdefghij";
  // A token may hold a control code whose parameters come from the text after it: 169 supplies INK
  // and the text its 3, 170 supplies TAB and the text its 10 and 0. Code 164, one below the first
  // token used, is not expanded and shows up as an escaped number in markup.
  const Sections stored = {
      {"\xa5" "lamp", "\xa6" "see \xa8\xa7" "run", "\xab\xab\xab\xab"},
      {"\xa9\x03" "Red\xaa\x0a\x00" "X"s, "\x7f\x80\xa4\x16" "z",
       "Cellar\r\xa5" "end"},
      {"ok", ""},
      {"Dark", "\x13\x01" "Lit\x13\x00"s, "x\x17\x1f\x00" "y"s}};
  // Width is counted in expanded characters: four tokens of ten letters break after 32, in the
  // middle of the last one. "Red" ends in column 3, so the tab to 10 takes 7 blanks.
  const Sections plain = {
      {"the lamp", "you see &and run",
       k10 + k10 + k10 + "ab" + kBreak + "cdefghij"},
      {"Red" + spaces(7) + "X", "???z", "Cellar" + kBreak + "the end"},
      {"ok", ""},
      {"Dark", "Lit", "x" + spaces(30) + "y" + kBreak}};
  const Sections zxml = {
      {"the lamp", "you see &amp;and run", k10 + k10 + k10 + k10},
      {"<INK=3>Red<TAB10>X", "&copy;%80;%a4;%16;z", "Cellar<BR>the end"},
      {"ok", ""},
      {"Dark", "<BRIGHT>Lit</BRIGHT>", "x<TAB31>y"}};
  expectListing(f, stored, plain, zxml);
}

// Code 9 flips inverse video across texts and sections alike.
TEST(TextListing, Cpc) {
  // Twenty-six small and 19 capital letters; with 40 columns the break falls after N and leaves
  // OPQRS.
  const std::string k45 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS";
  // Both 13 and 20 break the line here, and 31 does not end a text: the y behind it is still
  // listed.
  const Sections stored = {
      {"Lamp", "\x09" "Inv", k45},
      {"a\rb\x14" "c", "\x09" "x\x1f" "y",
       "\x06\x08\x10\x7f\xa5\xff" "%&<>`"},
      {"\x09" "on", ""},
      {"Prompt\x09", "x"}};
  const Sections plain = {
      {"Lamp", "Inv", k45.substr(0, 40) + kBreak + "OPQRS"},
      {"a" + kBreak + "b" + kBreak + "c", "xy", "??????%&<>`"},
      {"on", ""},
      {"Prompt", "x"}};
  // Code 9 has no parameter, so whether it opens or closes the tag depends on how many came
  // before: on in object 1, off in location 1, on in message 0, off in the first system message.
  // Changing one text changes the tags of all later ones.
  const Sections zxml = {
      {"Lamp", "<INVERSE>Inv", k45},
      {"a<BR>b<BR>c", "</INVERSE>x%1f;y",
       "%6;%8;%10;&copy;%a5;%ff;%25;&amp;&lt;&gt;&pound;"},
      {"<INVERSE>on", ""},
      {"Prompt</INVERSE>", "x"}};
  Fixture f(Cpc);
  expectListing(f, stored, plain, zxml);
}

TEST(TextListing, C64) {
  const std::string k41 = "Abcdefghijklmnopqrstuvwxyz0123456789!?.,;";
  // Unshifted capitals and small letters both come out small, and capitals are stored with the top
  // bit set: 0xC2 is B. Control codes lose that bit, so 0x8D breaks the line like 0x0D and 0x9F is
  // paper 31. The empty message list also takes the program through a section with a count of 0.
  const Sections stored = {
      {"\xc2" "rass \x4c" "AMP", "",
       "\xc1" "bcdefghijklmnopqrstuvwxyz0123456789!?.,;"},
      {"a\x08" "b\x9f" "c\x0d" "d\x8d" "e",
       "\x25\x26\x3c\x3e\x60\x7f\xe0\xff\"'", "\x01\x09\x14" "z\x5a"},
      {},
      {"\xd7" "ELCOME", "\xa0", "\xc9" "T IS DARK."}};
  const Sections plain = {
      {"Brass lamp", "", k41.substr(0, 40) + kBreak + ";"},
      {"a\bbc" + kBreak + "d" + kBreak + "e", "%&<>`?`?\"'", "zz"},
      {},
      {"Welcome", " ", "It is dark."}};
  const Sections zxml = {
      {"Brass lamp", "", k41},
      {"a<PAPER=8>b<PAPER=31>c<BR>d<BR>e",
       "%25;&amp;&lt;&gt;&pound;&copy;&pound;&copy;\"'",
       "<PAPER=1><PAPER=9><PAPER=20>zz"},
      {},
      {"Welcome", " ", "It is dark."}};
  Fixture f(C64);
  expectListing(f, stored, plain, zxml);
}

// -------------------------------------------------------------- bad input

// A text with no end byte at the top of the window: the listing keeps what
// it wrote, then stops at the first address past the window.
TEST(TextListingErrors, TextRunsOffTheWindow) {
  struct Case {
    const char* name;
    Machine machine;
    bool later;
    uint16_t text;  // three letters, the last at the window's last address
    const char* error;
  };
  // Each text address is two below the window's last, so the read after the third letter is the
  // first one outside: 0xBFFD + 3 is 0xC000. On the Spectrum the address wraps from 0xFFFF to
  // 0000. The hint about -L depends on whether the option was given.
  const Case cases[] = {
      {"early Spectrum", S, false, 0xFFFD,
       "Invalid address 0000 requested. Try including the -L option.\n"},
      {"later Spectrum", S, true, 0xFFFD,
       "Invalid address 0000 requested. Try omitting the -L option.\n"},
      {"Cpc", Cpc, true, 0xBFFD,
       "Invalid address c000 requested. Probably not a Quilled game.\n"},
      {"C64", C64, true, 0xACFD,
       "Invalid address ad00 requested. Probably not a Quilled game.\n"},
  };
  for (const Case& c : cases) {
    for (bool markup : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (markup ? " ZXML" : " plain"));
      Fixture f(c.machine, c.later);
      // Lower case reads the same on every machine.
      f.locations = {"hall", "yard"};
      f.messages = {"x"};
      const FixtureLayout l = f.build();
      // Only the first word matters, because the listing walks on from there.
      f.pokeWord(l.messageTextTable, c.text);
      // Texts are stored complemented, so 255 less the letter puts a, b and c in place, with no
      // end byte behind them.
      for (int i = 0; i < 3; ++i)
        f.poke(static_cast<uint16_t>(c.text + i),
               static_cast<uint8_t>(255 - 'a' - i));
      std::vector<std::string> args = {f.write(), "-SC", "-SO", "-SN",
                                       "-SV", "-SS", "-SU"};
      if (c.later && c.machine == S)
        args.push_back("-L");
      if (markup)
        args.push_back("-TZ");
      const RunResult r = runDorvane(args);
      // The locations are listed in full before the fault. The message breaks off after its three
      // letters, without the section's final newline, and nothing that follows it is written.
      EXPECT_EQ(r.out,
                format("%4x: Player can carry 4 objects.\n\n", l.header) +
                    listed("Location", l.locationTexts[0], l.locationTexts,
                           f.locations) +
                    countLine("Message", 1) + heading(c.text, "Message", 0) +
                    "abc");
      EXPECT_EQ(r.err, announcement(c.machine) + "\n" + c.error);
      EXPECT_EQ(r.exitCode, 1);
    }
  }
}

// Parameters read past the top of a Spectrum image: the cursor wraps to
// address 0, which lies outside it.  Plain text shows no colours and steps
// over their parameter unread: the next code, at 1, is the first read
// outside.
TEST(TextListingErrors, ParameterPastTheEndOfTheImage) {
  struct Case {
    const char* name;
    uint8_t control;
    bool markup;
    const char* address = "0000";
  };
  // Codes 16, 21 and 23 are INK, OVER and TAB. A tab's parameter is needed in plain text too, as
  // it sets the column, so it fails at 0000 in both modes.
  const Case cases[] = {
      {"INK in ZXML", 16, true},
      {"OVER in ZXML", 21, true},
      {"TAB in ZXML", 23, true},
      {"TAB in plain text", 23, false},
      {"INK in plain text", 16, false, "0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(S);
    f.messages = {"x"};
    const FixtureLayout l = f.build();
    // The A lies at 0xFFFE and the control code on the last byte of memory, which leaves its
    // parameter at address 0.
    f.pokeWord(l.messageTextTable, 0xFFFE);
    f.poke(0xFFFE, 255 - 'A');
    f.poke(0xFFFF, static_cast<uint8_t>(255 - c.control));
    std::vector<std::string> args = {f.write(), "-SC", "-SO", "-SL", "-SN",
                                     "-SV", "-SS", "-SU"};
    if (c.markup)
      args.push_back("-TZ");
    const RunResult r = runDorvane(args);
    // Nothing of the control code appears, not even the start of a tag: the parameter is read
    // before the tag is written.
    EXPECT_EQ(r.out, "6000: Player can carry 4 objects.\n\n" +
                         countLine("Message", 1) +
                         heading(0xFFFE, "Message", 0) + "A");
    EXPECT_EQ(r.err, announcement(S) + "\nInvalid address " + c.address +
                         " requested. Try including the -L option.\n");
    EXPECT_EQ(r.exitCode, 1);
  }
}

TEST(TextListingErrors, SectionPointerOutsideTheWindow) {
  Fixture f(Cpc);
  const FixtureLayout l = f.build();
  f.pokeWord(l.messageTextTable, 0x0100);
  const RunResult r = runDorvane(
      {f.write(), "-SC", "-SO", "-SL", "-SN", "-SV", "-SS", "-SU"});
  // The count line and the heading need only the count and the pointer, so both are out before the
  // first byte of the text is read.
  EXPECT_EQ(r.out, "1bd1: Player can carry 4 objects.\n\n" +
                       countLine("Message", 3) + heading(0x100, "Message", 0));
  EXPECT_EQ(r.err,
            announcement(Cpc) +
            "\nInvalid address 0100 requested. Probably not a Quilled game.\n");
  EXPECT_EQ(r.exitCode, 1);
}

// A later header moved to the top of memory puts its token table on the
// last two bytes; a token walk goes on to address 0.
TEST(TextListingErrors, TokenTableRunsOffTheWindow) {
  Fixture f(S, true);
  f.messages = {"A\xa5" "B"};
  const FixtureLayout l = f.build();
  // The 25 bytes copied below run from 0xFFE0 to 0xFFF8, clear of the last two bytes, which are
  // set separately.
  const uint16_t moved = 0xFFE0;
  std::vector<uint8_t>& m = f.memory();
  for (int i = 0; i < 25; ++i)
    m[moved + i] = m[l.header + i];
  // Writes 16 to 21 on every second address from 0xFFD3 to 0xFFDD, the signature by which the
  // program finds the moved header. The bytes between them keep their values.
  for (int i = 0; i < 6; ++i)
    m[moved - 13 + 2 * i] = static_cast<uint8_t>(16 + i);
  // Spoils the signature of the original header, so that the search goes on to the moved one; the
  // address ffe0 in the expected output shows which was used.
  m[l.signature] = 0;
  // Neither byte ends a token. Code 0xA5 asks for token 1, so the walk must first get past token 0
  // and runs through both bytes to address 0.
  m[0xFFFE] = 'a';
  m[0xFFFF] = 'b';
  const RunResult r =
      runDorvane({f.write(), "-L", "-SC", "-SO", "-SL", "-SN", "-SV", "-SS",
                  "-SU"});
  // The A before the token is already written when the walk fails, and the B after it is never
  // reached.
  EXPECT_EQ(r.out, "ffe0: Player can carry 4 objects.\n\n" +
                       countLine("Message", 1) +
                       heading(l.messageTexts[0], "Message", 0) + "A");
  EXPECT_EQ(r.err,
            announcement(S) +
            "\nInvalid address 0000 requested. Try omitting the -L option.\n");
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
