// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-export json, end to end: the sample's documents byte for byte,
// every fixture kind, the sample and the real games (when they are there)
// valid under the schema with a real validator, and a round trip: the
// listing, written again from nothing but the JSON, equals what dorvane
// lists for the same file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/export_fixtures.h"
#include "support/fixture.h"
#include "support/golden_files.h"
#include "support/temp_files.h"
#include "text/charset.h"
#include "text/decoder.h"

using namespace dorvane::support;

namespace {

using Json = nlohmann::json;

// Ends in a slash, so a bare sample name can be appended directly. The golden test also searches
// for this exact prefix in the exporter's output.
const std::string kSampleDir = DORVANE_SAMPLE_DIR "/";
const std::string kSchema = DORVANE_SOURCE_DIR "/docs/dorvane-export.schema.json";

// Runs the built exporter by its path, but hands it the plain name "dorvane-export" as argv[0].
// The exit code and both output streams come back for the caller to check.
RunResult runExport(const std::vector<std::string>& args) {
  return runChild({.args = args, .program = DORVANE_EXPORT_BINARY, .argv0 = "dorvane-export"});
}

// A file to export: a fixture kind, or one of the sample's files.  The
// fixtures name their layout, since their opcode that no layout names
// keeps detection from telling it.
struct ExportInput {
  // Used in failure messages, to tell which input of a loop went wrong.
  std::string name;
  std::string path;
  // Passed to dorvane when it lists the file. These are kept apart from exportOptions because the
  // two programs spell the layout differently: "-L" here, "--layout=later" there.
  std::vector<std::string> listingOptions;
  // Empty unless given, so an entry with three values leaves the exporter to work out the layout
  // by itself.
  std::vector<std::string> exportOptions{};
};

// Writes the fixture files as it builds the list, so each call makes its files anew. The schema
// test and the round trip both walk this list, so an input added here is covered by both.
std::vector<ExportInput> allInputs() {
  std::vector<ExportInput> inputs;
  for (const FixtureKind& kind : fixtureKinds()) {
    Fixture f = richFixture(kind);
    // The machine is looked at first: a C64 kind gets "c64" whatever its later flag says, and the
    // flag decides between "later" and "early" for the others.
    const char* layout = kind.machine == Machine::C64 ? "c64" : kind.later ? "later" : "early";
    inputs.push_back({std::string("fixture ") + kind.name, f.write(), kind.listingOptions,
                      {std::string("--layout=") + layout}});
  }
  // The real games, when their directory lies beside the checkout (or
  // DORVANE_REAL_GAMES names it); they stay out of the repository.
  const char* env = getenv("DORVANE_REAL_GAMES");
  const std::string real = env ? env : DORVANE_SOURCE_DIR "/../shared/real-games";
  // The flag says whether dorvane needs "-L" to list the game. The exporter gets no layout option
  // for these.
  const std::pair<const char*, bool> games[] = {{"tizpan.z80", true},
                                                {"prison-blues.z80", true},
                                                {"gerbil-riot.tzx", true},
                                                {"cpc-jason.sna", false}};
  for (const auto& [file, later] : games) {
    const std::string path = real + "/" + file;
    // A game that is missing or unreadable is left out without a failure, so the tests also pass
    // on a machine that has none of them.
    if (access(path.c_str(), R_OK) == 0)
      inputs.push_back({file, path, later ? std::vector<std::string>{"-L"}
                                          : std::vector<std::string>{}});
  }
  // A snapshot of each machine caught in play, whose document holds its state.
  for (Machine machine : {Machine::Spectrum, Machine::Cpc, Machine::C64}) {
    Fixture f(machine, true);
    f.stateBlock = defaultGameInPlay();
    const std::string key = traitsOf(machine).key;
    // The Spectrum fixture needs "-L" for its listing, while the exporter is given no layout for
    // any of the three.
    inputs.push_back({"in play on " + key, f.write("in-play-" + key),
                      machine == Machine::Spectrum ? std::vector<std::string>{"-L"}
                                                   : std::vector<std::string>{}});
  }
  inputs.push_back({"sample.sna", kSampleDir + "sample.sna", {}});
  inputs.push_back({"sample-later.sna", kSampleDir + "sample-later.sna", {"-L"}});
  inputs.push_back({"sample-cpc.sna", kSampleDir + "sample-cpc.sna", {}});
  inputs.push_back({"sample-c64.vsf", kSampleDir + "sample-c64.vsf", {}});
  return inputs;
}

// ---- The sample, byte for byte

struct SampleCase {
  const char* file;
  // Must begin with "export/sample-", since the test name generator cuts the string at fixed
  // positions.
  const char* golden;
  const char* notes;  // standard error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SampleCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << c.file;
}

const SampleCase kSamples[] = {
    {"sample.sna", "export/sample-early.json", ""},
    {"sample-later.sna", "export/sample-later.json", ""},
    {"sample-cpc.sna", "export/sample-cpc.json", "CPC snapshot signature found.\n"},
    {"sample-c64.vsf", "export/sample-c64.json", "C64 snapshot signature found.\n"},
};

class SampleJson : public testing::TestWithParam<SampleCase> {};
INSTANTIATE_TEST_SUITE_P(Export, SampleJson, testing::ValuesIn(kSamples),
                         [](const auto& info) {
                           // Skips the seven characters of "export/", drops the extension, then
                           // replaces the hyphen at index 6. "export/sample-early.json" becomes
                           // "sample-early.json", then "sample-early", then "sample_early". The
                           // hyphen has to go because GoogleTest allows only letters, digits and
                           // underscores in these names.
                           std::string name = info.param.golden + 7;
                           return name.substr(0, name.find('.')).replace(6, 1, "_");
                         });

// The golden documents name the file as "SAMPLE/<file>", whatever the
// build directory is.
TEST_P(SampleJson, MatchesTheGoldenDocument) {
  const SampleCase& c = GetParam();
  const RunResult r = runExport({"json", kSampleDir + c.file});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, c.notes);
  std::string out = r.out;
  // The quotes are part of the search, so the whole JSON string has to equal the path that was
  // passed in. Only the first occurrence is replaced; a second one would stay in the text and fail
  // the golden comparison.
  const std::string quoted = "\"" + kSampleDir + c.file + "\"";
  const size_t at = out.find(quoted);
  ASSERT_NE(at, std::string::npos);
  out.replace(at, quoted.size(), std::string("\"SAMPLE/") + c.file + "\"");
  expectGolden(c.golden, out);
}

// -o writes the same document to the file, and nothing to standard output.
TEST(JsonOutput, OptionOWritesTheFile) {
  const std::string path = tempPath("game.json");
  const RunResult r = runExport({"json", kSampleDir + "sample.sna", "-o", path});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  // The expected text comes from a second run without -o, so this test needs no golden file of its
  // own.
  EXPECT_EQ(readFile(path), runExport({"json", kSampleDir + "sample.sna"}).out);
}

// ---- The snapshot's state

// The state member of the document of `block`'s game on `machine`; null
// when it has none.
Json stateOf(Machine machine, const std::vector<uint8_t>& block) {
  // Builds a fresh snapshot around the block, exports it and picks out one member. The exit code
  // is checked with EXPECT because ASSERT cannot be used in a function that returns a value; if
  // the output is not JSON, the parse throws and the test fails there.
  Fixture f(machine, true);
  f.stateBlock = block;
  const RunResult r = runExport({"json", f.write()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const Json doc = Json::parse(r.out);
  return doc.contains("state") ? doc["state"] : Json(nullptr);
}

// Where the block lies, what it holds, and each object by its kind.
TEST(JsonState, ASnapshotInPlayHoldsItsState) {
  // The address differs by machine while the rest of the expected state is the same for all three.
  // JSON holds it as a plain number, so 0x5B00 is compared as 23296.
  const std::pair<Machine, int> machines[] = {
      {Machine::Spectrum, 0x5B00}, {Machine::Cpc, 0x8F5A}, {Machine::C64, 0x8930}};
  for (const auto& [machine, address] : machines) {
    SCOPED_TRACE(traitsOf(machine).key);
    std::vector<uint8_t> flags = defaultGameInPlay();
    // The flags are the first 37 bytes of the block. Cutting the copy there drops the object
    // places behind them, which the document reports under "objects" instead.
    flags.resize(37);
    // The comparison covers the whole member, so an extra key in the exporter's state fails as
    // much as a missing one; the order of keys does not matter. The byte vector becomes an array
    // of numbers.
    const Json expected = {{"address", address},
                           {"atStart", false},
                           {"location", 2},
                           {"turns", 57},
                           {"flags", flags},
                           {"objects",
                            {{{"number", 0}, {"location", 254}, {"kind", "carried"}},
                             {{"number", 1}, {"location", 253}, {"kind", "worn"}},
                             {{"number", 2}, {"location", 2}, {"kind", "location"}}}}};
    EXPECT_EQ(stateOf(machine, defaultGameInPlay()), expected);
  }
}

// A state still at the start is consistent too, and says so; one that is
// not consistent, and a snapshot without one, leave the member out.
TEST(JsonState, OnlyAConsistentStateIsWritten) {
  // The two blocks differ in the place of object 2 alone: 252 here, 2 in the block below. That one
  // byte turns atStart from true to false, while both states still count as consistent.
  const Json moved =
      stateOf(Machine::Cpc, stateBlockOf({{1, 1}, {35, 1}}, {0, 254, 252}));
  EXPECT_EQ(moved["atStart"], false) << "an object is no longer where it starts";
  const Json atStart =
      stateOf(Machine::Cpc, stateBlockOf({{1, 1}, {35, 1}}, {0, 254, 2}));
  EXPECT_EQ(atStart["atStart"], true);
  EXPECT_EQ(atStart["location"], 1);
  std::vector<uint8_t> miscounted = defaultGameInPlay();
  // Byte 1 is cleared while object 0 is still carried, so the count no longer agrees with the
  // objects and the state is left out.
  miscounted[1] = 0;
  for (Machine machine : {Machine::Spectrum, Machine::Cpc, Machine::C64}) {
    SCOPED_TRACE(traitsOf(machine).key);
    EXPECT_EQ(stateOf(machine, miscounted), nullptr);
    EXPECT_EQ(stateOf(machine, {}), nullptr);
  }
}

// ---- The schema, with a real validator

const char kValidator[] = R"(
import json, sys
import jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft7Validator.check_schema(schema)
validator = jsonschema.Draft7Validator(schema)
bad = 0
for path in sys.argv[2:]:
    for error in validator.iter_errors(json.load(open(path))):
        bad += 1
        print(path, "/".join(str(p) for p in error.absolute_path), error.message)
sys.exit(1 if bad else 0)
)";

// Debian's python3-jsonschema, by its own python, not whichever PATH finds.
bool validatorInstalled() {
  // Checked before starting anything, so a machine without this python takes the skip path.
  if (access("/usr/bin/python3", X_OK) != 0)
    return false;
  return runChild({.args = {"-c", "import jsonschema"}, .program = "/usr/bin/python3"})
             .exitCode == 0;
}

RunResult validate(const std::vector<std::string>& documents) {
  // With -c, Python puts "-c" itself in sys.argv[0], so the schema becomes argv[1] and the
  // documents argv[2] onwards. The script relies on this order.
  std::vector<std::string> args = {"-c", kValidator, kSchema};
  args.insert(args.end(), documents.begin(), documents.end());
  return runChild({.args = args, .program = "/usr/bin/python3"});
}

TEST(JsonSchema, EveryFixtureKindAndTheSampleValidate) {
  if (!validatorInstalled())
    GTEST_SKIP() << "/usr/bin/python3 with jsonschema is not installed "
                    "(apt-get install python3-jsonschema)";
  std::vector<std::string> documents;
  for (const ExportInput& input : allInputs()) {
    // Each input needs a path of its own here, although the name asked for is the same each time:
    // the documents are read only after the loop, and a reused path would leave just the last one
    // to validate.
    const std::string path = tempPath("document.json");
    std::vector<std::string> args = {"json", input.path, "-o", path};
    args.insert(args.end(), input.exportOptions.begin(), input.exportOptions.end());
    const RunResult r = runExport(args);
    ASSERT_EQ(r.exitCode, 0) << input.name << ": " << r.err;
    documents.push_back(path);
  }
  // One run checks all the documents, and each error line starts with the path of the document it
  // belongs to.
  const RunResult v = validate(documents);
  EXPECT_EQ(v.exitCode, 0) << v.out << v.err;
}

// The validator does reject: a document that breaks the schema in one
// place fails, naming the place.
TEST(JsonSchema, ABrokenDocumentFails) {
  if (!validatorInstalled())
    GTEST_SKIP() << "/usr/bin/python3 with jsonschema is not installed "
                    "(apt-get install python3-jsonschema)";
  Json doc = Json::parse(runExport({"json", kSampleDir + "sample.sna"}).out);
  // Adds an ink control with no value to location 1. The path expected below ends in index 0,
  // which holds only while that location of the sample has no controls of its own.
  doc["locations"][1]["controls"].push_back({{"at", 0}, {"control", "ink"}});
  const std::string path = writeFile("broken.json", {});
  FILE* file = fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fputs(doc.dump().c_str(), file);
  fclose(file);
  const RunResult v = validate({path});
  EXPECT_EQ(v.exitCode, 1);
  // The exit code alone would not prove the point, since an uncaught Python exception also exits
  // with 1. The place in standard output shows that the validator itself found the error.
  EXPECT_NE(v.out.find("locations/1/controls/0"), std::string::npos) << v.out;
}

// ---- The round trip: the ZXML listing, from the JSON alone

Machine machineOf(const Json& doc) {
  // Any name other than "spectrum" or "cpc" is taken as the C64.
  const std::string m = doc["machine"];
  return m == "spectrum" ? Machine::Spectrum : m == "cpc" ? Machine::Cpc : Machine::C64;
}

// Splits UTF-8 into one string per code point: a byte of the form 10xxxxxx joins the character
// before it, any other starts a new one. C2 A3 61 gives two entries, the pound sign and "a". The
// text must not begin with a continuation byte, which holds for strings from Json::parse because
// it rejects malformed UTF-8.
std::vector<std::string> characters(const std::string& utf8) {
  std::vector<std::string> chars;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80)
      chars.emplace_back();
    chars.back() += static_cast<char>(c);
  }
  return chars;
}

// The code that shows `glyph` on the machine, as the listing writes it.
uint8_t codeOf(Machine machine, const std::string& glyph) {
  // The search runs upwards, so when several codes show the same glyph the lowest one wins. On the
  // C64 that code is then normalised.
  for (int code = 32; code < 256; ++code) {
    const char* g = glyphOf(machine, static_cast<uint8_t>(code));
    if (g != nullptr && glyph == g)
      return machine == Machine::C64 ? normaliseC64(static_cast<uint8_t>(code))
                                     : static_cast<uint8_t>(code);
  }
  // A non-fatal failure, so the rest of the listing is still built with '?' in this place and the
  // comparison can show where it happened.
  ADD_FAILURE() << "no code shows " << glyph;
  return '?';
}

std::string markupChar(uint8_t code) {
  switch (code) {
    // A percent sign opens a numeric escape in the listing, so a literal one is written as its own
    // escape: 37 is hex 25.
    case 37: return "%25;";
    case 38: return "&amp;";
    case 60: return "&lt;";
    case 62: return "&gt;";
    case 96: return "&pound;";
    case 127: return "&copy;";
  }
  return std::string(1, static_cast<char>(code));
}

std::string escape(int code) {
  // Hexadecimal without leading zeros: 8 gives "%8;" and 144 gives "%90;". The doubled percent
  // sign is printf's way to write one.
  return format("%%%x;", code);
}

struct Zxml {
  Machine machine;
  // Callers pass the Zxml by reference for this field's sake; a copy would lose the state at the
  // end of each text.
  bool cpcInverse = false;  // carried from text to text, as the listing does
};

std::string switchTag(const char* tag, int value) {
  // Zero closes the tag and any other value opens it, so BLINK with 1 gives "<BLINK>" and with 0
  // gives "</BLINK>".
  return format(value == 0 ? "</%s>" : "<%s>", tag);
}

// Turns one control of the JSON into the listing's markup. The order of the tests matters: the
// named controls come first, then the C64's rule for what is left, then the codes of the other two
// machines.
std::string control(Zxml& z, const Json& c) {
  const std::string name = c["control"];
  // Some controls carry no value, and operator[] on a const Json must not be used for a missing
  // key, hence the check. The -1 stands for none.
  const int v = c.contains("value") ? c["value"].get<int>() : -1;
  if (name == "ink") return format("<INK=%d>", v);
  if (name == "paper") return format("<PAPER=%d>", v);
  if (name == "flash") return switchTag("BLINK", v);
  if (name == "bright") return switchTag("BRIGHT", v);
  if (name == "over") return switchTag("OVER", v);
  if (name == "tab") return format("<TAB%d>", v);
  if (name == "comma") return "<,>";
  if (name == "inverse") {
    if (z.machine != Machine::Cpc)
      return switchTag("INVERSE", v);
    // On the CPC the control is a toggle and its value is not looked at: the first one met writes
    // "<INVERSE>", the next "</INVERSE>", even when they lie in different texts.
    z.cpcInverse = !z.cpcInverse;
    return z.cpcInverse ? "<INVERSE>" : "</INVERSE>";
  }
  if (z.machine == Machine::C64) {
    // A normalised code of 32 or more is written as a character, and a lower one as a paper
    // colour. Backspace takes the same path with its fixed code, so it comes out as "<PAPER=8>".
    const int code = name == "backspace" ? 8 : normaliseC64(static_cast<uint8_t>(v));
    return code >= 32 ? markupChar(static_cast<uint8_t>(code)) : format("<PAPER=%d>", code);
  }
  if (name == "backspace") return escape(8);
  if (z.machine == Machine::Spectrum && v >= 165) return "";  // early keywords
  if (v == 127) return markupChar(127);
  return escape(v);
}

// A text in ZXML: each character, the controls before it, and for U+FFFD
// the control that says which code it stands for.
std::string text(Zxml& z, const Json& holder) {
  // Controls are placed by character, not by byte, so the text is split before any index is
  // compared.
  const std::vector<std::string> chars = characters(holder["text"]);
  const Json& controls = holder["controls"];
  std::string s;
  size_t next = 0;
  // Runs one step past the last character, so that controls standing at the very end of the text
  // are written too.
  for (size_t i = 0; i <= chars.size(); ++i) {
    size_t end = next;
    // Gathers the run of controls at this index. It stops at the first that does not match, so the
    // controls must be in ascending order of "at"; one out of order would block all that follow
    // it.
    while (end < controls.size() && controls[end]["at"] == i)
      ++end;
    // For U+FFFD the last control of the run is held back and written in place of the character,
    // so at least one must stand at that index. On the Spectrum, "A", U+FFFD, "B" with ink 2 and
    // then an otherwise unnamed code 144, both at 1, gives "A<INK=2>%90;B".
    const bool unknown = i < chars.size() && chars[i] == "\uFFFD";
    for (size_t k = next; k < end; ++k)
      if (!(unknown && k + 1 == end))
        s += control(z, controls[k]);
    next = end;
    if (i == chars.size())
      break;
    if (unknown)
      s += control(z, controls[end - 1]);
    else if (chars[i] == "\n")
      s += "<BR>";
    else {
      const uint8_t code = codeOf(z.machine, chars[i]);
      // Codes from 128 up have no plain character in the listing and are written as hexadecimal
      // escapes.
      s += code < 128 ? markupChar(code) : escape(code);
    }
  }
  return s;
}

// Letters as the listing prints them: raw, padded to four; nothing for a
// word no entry carries.
std::string letters(Machine machine, const Json& word) {
  if (word.is_null())
    return "";
  std::string s;
  // The C64's words are plain seven-bit letters, not stored text.
  for (const std::string& c : characters(word))
    s += machine == Machine::C64 ? c : std::string(1, static_cast<char>(codeOf(machine, c)));
  // Pads a short word with spaces and cuts a longer one to four. A null word has already returned
  // without padding, so it takes up no column.
  s.resize(4, ' ');
  return s;
}

// Writes the count, then each text under its hexadecimal address. The Zxml passes through by
// reference, so an inverse left on in one text still counts in the next.
std::string section(Zxml& z, const char* name, const Json& texts) {
  std::string s = format("\nThere are %d %ss.\n", static_cast<int>(texts.size()), name);
  for (size_t k = 0; k < texts.size(); ++k)
    s += format("\n%4x: %s %d:\n      ", texts[k]["address"].get<int>(), name,
                static_cast<int>(k)) +
         text(z, texts[k]);
  return s + "\n";
}

std::string table(Machine m, const Json& entries) {
  std::string s;
  for (const Json& e : entries) {
    s += format("%4x: ", e["address"].get<int>()) + letters(m, e["verb"]["word"]) + " " +
         letters(m, e["noun"]["word"]) + "  Conditions:\n";
    for (const char* part : {"conditions", "actions"}) {
      // Converted to std::string because comparing two char pointers would compare addresses. The
      // heading is written before the steps are looked at, so an entry without actions still gets
      // it.
      if (std::string(part) == "actions")
        s += "                 Actions:\n";
      for (const Json& step : e[part]) {
        std::string name = step["name"].is_null() ? "" : step["name"].get<std::string>();
        // A step without a name is left unpadded, so its parameters follow the indentation
        // directly.
        if (!name.empty())
          name.resize(7, ' ');
        s += format("%4x:               ", step["address"].get<int>()) + name;
        for (const Json& p : step["parameters"])
          s += format("%4d ", p.get<int>());
        s += "\n";
      }
    }
  }
  return s + "\n";
}

std::string connections(Machine m, const Json& locations) {
  std::string s;
  for (size_t n = 0; n < locations.size(); ++n) {
    const int at = locations[n]["connectionsAddress"];
    // Location 0 prints the address of its connections, every later one the address one below: a
    // connectionsAddress of 0x7001 is listed as 7000 for location 5.
    s += n == 0 ? format("\n%4x: Connections from   0:", at)
                : format("\n%4x: Connections from %3d:", at - 1, static_cast<int>(n));
    s += "\n      ";
    // Each exit ends by starting the next indented line, so every location leaves one line of
    // blanks behind, even when it has no exits.
    for (const Json& exit : locations[n]["connections"])
      s += letters(m, exit["word"]["word"]) + format(" to %3d", exit["to"].get<int>()) +
           "\n      ";
  }
  return s;
}

std::string listingFromJson(const Json& d) {
  const Machine m = machineOf(d);
  // One state for the whole listing. The sections have to be written in the listing's own order,
  // objects, locations, messages and last the system messages, or the CPC's inverse would toggle
  // in the wrong places.
  Zxml z{m};
  const Json& h = d["header"];
  const Json& t = h["tables"];
  std::string s = format("%4x: Player can carry %d objects.\n\n", h["address"].get<int>(),
                         h["carryLimit"].get<int>());
  s += format("%4x: Response [Event] table\n", t["response"].get<int>()) +
       table(m, d["responseTable"]);
  s += format("%4x: Process [Status] table\n", t["process"].get<int>()) +
       table(m, d["processTable"]);
  s += section(z, "Object", d["objects"]);
  s += section(z, "Location", d["locations"]);
  s += section(z, "Message", d["messages"]);
  s += connections(m, d["locations"]);
  for (const Json& w : d["vocabulary"])
    s += format("\n%4x: Word %3d: ", w["address"].get<int>(), w["number"].get<int>()) +
         letters(m, w["word"]);
  s += "\n";
  const Json& objects = d["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    // The table holds one byte per object, so the address is its start plus the object's number.
    s += format("\n%4x: Object %3d is initially ", t["objectStarts"].get<int>() + int(i),
                static_cast<int>(i));
    const std::string kind = objects[i]["startKind"];
    if (kind == "location")
      s += format("in room %3d.", objects[i]["start"].get<int>());
    else
      s += kind == "notCreated" ? "not created." : kind == "worn" ? "worn." : "carried.";
  }
  s += "\n";
  // The table of object words is listed for this layout alone; its entries are also one byte
  // apart.
  if (d["layout"] == "later") {
    for (size_t i = 0; i < objects.size(); ++i)
      s += format("\n%4x: Object %3d named ", t["objectWords"].get<int>() + int(i),
                  static_cast<int>(i)) +
           letters(m, objects[i]["word"]["word"]);
    s += "\n";
  }
  s += section(z, "System message", d["systemMessages"]);
  if (m == Machine::Spectrum) {
    s += "#define udg_width 168\n#define udg_height 8\n\nstatic char udg_bits[] = {\n ";
    int onLine = 0;
    // Lays the 21 graphics side by side as one bitmap 168 pixels wide: the top row of each
    // graphic, then the second row of each, and so on. At least 21 graphics of eight rows must be
    // present.
    for (int row = 0; row < 8; ++row) {
      for (int k = 0; k < 21; ++k) {
        s += format("0x%2.2x", d["graphics"][k]["rows"][row].get<int>());
        if (++onLine < 12) {
          s += ", ";
        } else if (row == 7 && k == 20) {
          // The closing brace is reached only because the 21 * 8 = 168 bytes fill exactly 14 lines
          // of 12. With a count that 12 does not divide, the last byte would take the branch that
          // writes a comma.
          s += "};\n";
        } else {
          s += ",\n ";
          onLine = 0;
        }
      }
    }
  }
  return s;
}

TEST(JsonRoundTrip, TheListingFollowsFromTheJsonAlone) {
  for (const ExportInput& input : allInputs()) {
    SCOPED_TRACE(input.name);
    std::vector<std::string> exportArgs = {"json", input.path};
    // Each program gets its own options for the same file, and both must settle on the same layout
    // for the texts to agree.
    exportArgs.insert(exportArgs.end(), input.exportOptions.begin(), input.exportOptions.end());
    const RunResult json = runExport(exportArgs);
    ASSERT_EQ(json.exitCode, 0) << json.err;
    std::vector<std::string> args = {input.path, "-TZ"};
    args.insert(args.end(), input.listingOptions.begin(), input.listingOptions.end());
    const RunResult listing = runDorvane(args);
    ASSERT_EQ(listing.exitCode, 0) << listing.err;
    const std::string rewritten = listingFromJson(Json::parse(json.out));
    // Compared as a boolean so that a failure prints the first difference instead of two whole
    // listings.
    EXPECT_TRUE(rewritten == listing.out) << firstDifference(listing.out, rewritten);
  }
}

}  // namespace
