// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/catalog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/memory.h"
#include "export/ordered_pool.h"
#include "export/title.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "quill/running_state.h"
#include "quill/texts.h"
#include "quill/vocabulary.h"
#include "text/reader_text.h"

namespace dorvane::exports {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// ---- Finding the files

bool skipped(const CatalogOptions& options, const struct stat& status) {
  return options.skip && options.skip->first == status.st_dev &&
         options.skip->second == status.st_ino;
}

// The kind of each entry comes with the directory's own listing, so a
// plain file costs no call of its own; only links, and every file when an
// output file is to be left out, are looked at further.
void walkDirectory(const std::string& dir, const CatalogOptions& options,
                   std::vector<CatalogItem>& items) {
  std::vector<std::pair<std::string, fs::file_type>> entries;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    // These ask the cached kind (a call only where the listing has none).
    std::error_code e;
    fs::file_type type = fs::file_type::unknown;
    if (it->is_symlink(e))
      type = fs::file_type::symlink;
    else if (!e && it->is_directory(e))
      type = fs::file_type::directory;
    else if (!e && it->is_regular_file(e))
      type = fs::file_type::regular;
    else if (!e)
      type = fs::file_type::fifo;  // or a device or socket: never opened
    entries.emplace_back(it->path().filename().string(), type);
  }
  if (error) {
    items.push_back({dir, "cannot read the directory: " + error.message()});
    return;
  }
  std::sort(entries.begin(), entries.end());
  for (const auto& [name, type] : entries) {
    const std::string path = dir.back() == '/' ? dir + name : dir + "/" + name;
    struct stat target;
    switch (type) {
      case fs::file_type::directory:
        walkDirectory(path, options, items);
        break;
      case fs::file_type::regular:
        if (!options.skip || stat(path.c_str(), &target) != 0 || !skipped(options, target))
          items.push_back({path, "", true});
        break;
      case fs::file_type::symlink:
        // A dangling link is read, and its line says what the read says.
        if (stat(path.c_str(), &target) != 0)
          items.push_back({path, "", true});
        else if (S_ISDIR(target.st_mode))
          items.push_back({path, "a symbolic link to a directory, not followed", true});
        else if (!S_ISREG(target.st_mode))
          items.push_back({path, "not a regular file", true});
        else if (!skipped(options, target))
          items.push_back({path, "", true});
        break;
      case fs::file_type::unknown:
      case fs::file_type::none:
      case fs::file_type::not_found:
        items.push_back({path, "cannot tell what it is", true});
        break;
      default: items.push_back({path, "not a regular file", true}); break;
    }
  }
}

// ---- One file

// One line; a path that is no UTF-8 keeps its line, its bad bytes replaced.
std::string jsonLine(const Json& line) {
  return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json gameFields(const quill::Game& game) {
  const quill::DatabaseHeader& h = game.header;
  int words = 0;
  for (quill::VocabularyWalk entry(game); !entry.atEnd(); entry.next())
    ++words;
  Json fields = {{"layout", game.layoutTraits().name},
                 {"counts", {{"locations", h.locationCount},
                             {"objects", h.objectCount},
                             {"messages", h.messageCount},
                             {"words", words}}}};
  // The texts were found to end, but a token may still lead outside.
  try {
    quill::TokenTable tokens(game);
    text::TextBudget budget;
    fields["title"] = titleOf(text::shownLines(text::readerText(
        game, tokens, quill::textAddress(game, h.locationTextTable, 0), &budget)));
  } catch (const base::InvalidAddress&) {
    fields["title"] = nullptr;
  }
  const quill::StateReading reading = quill::readRunningState(game);
  if (reading.consistent())
    fields["state"] = {{"location", reading.state.location()},
                       {"turns", reading.state.turns()},
                       {"atStart", reading.verdict == quill::StateVerdict::AtStart}};
  return fields;
}

std::string programLine(const std::string& path, int number,
                        const formats::LoadedImage& image, const CatalogOptions& options) {
  Json line = {{"path", path},
               {"program", number},
               {"quill", false},
               {"machine", traitsOf(image.machine).key},
               {"format", image.format}};
  const quill::GameVerdict verdict =
      quill::openGame(image, options.layout, quill::Check::HoldsTogether);
  if (verdict.game) {
    line["quill"] = true;
    Json fields;
    try {
      fields = gameFields(*verdict.game);
    } catch (const base::InvalidAddress& fault) {
      // Not after the checks that every game here has passed; but a line
      // must come of every file, whatever it holds.
      line["quill"] = false;
      line["reason"] = quill::describe(
          quill::OutsideRead{.address = fault.address, .layout = verdict.layout});
      return jsonLine(line);
    } catch (const text::TextTooLong& fault) {
      line["quill"] = false;
      line["reason"] = text::describe(fault);
      return jsonLine(line);
    }
    for (auto& field : fields.items())
      line[field.key()] = field.value();
  } else if (verdict.bothFit) {
    line["quill"] = true;
    line["layout"] = nullptr;
    line["reason"] = quill::describe(verdict);
  } else {
    line["reason"] = quill::describe(verdict);
  }
  return jsonLine(line);
}

std::string fileLine(const std::string& path, const std::string& reason) {
  return jsonLine(
      {{"path", path}, {"program", nullptr}, {"quill", false}, {"reason", reason}});
}

// A program of several that cannot be loaded: the others still are.
std::string unloadedProgramLine(const std::string& path, const formats::ProgramLoad& program) {
  return jsonLine({{"path", path},
                   {"program", program.number},
                   {"quill", false},
                   {"machine", traitsOf(program.machine).key},
                   {"format", program.format},
                   {"reason", program.failure->reason}});
}

// Whether a line of `item` is written: a file found under a directory that
// is of no kind read, by its name or (`guessed` false) by its content,
// goes without one.
bool listed(const CatalogItem& item, const CatalogOptions& options, bool guessed) {
  return options.all || !item.found || !guessed || formats::namesAKindRead(item.path);
}

// The lines of a file read whole; a failure to load the file is its line.
// The notes of loading are the programs' to tell, not the catalogue's.
std::string fileLines(const CatalogItem& item, const formats::InputFile& file,
                      const CatalogOptions& options) {
  const std::string& path = item.path;
  std::string lines;
  try {
    formats::loadEachProgram(file, [&](const formats::ProgramLoad& program) {
      if (!listed(item, options, program.guessed))
        return;
      lines += program.image ? programLine(path, program.number, *program.image, options)
                             : unloadedProgramLine(path, program);
    });
  } catch (const formats::LoadFailure& failure) {
    return listed(item, options, failure.guessed) ? fileLine(path, failure.reason) : "";
  }
  return lines;
}

}  // namespace

std::vector<CatalogItem> catalogItems(const std::vector<std::string>& paths,
                                      const CatalogOptions& options) {
  std::vector<CatalogItem> items;
  for (const std::string& path : paths) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
      items.push_back({path, strerror(errno)});
    else if (S_ISDIR(status.st_mode))
      walkDirectory(path, options, items);
    else if (!S_ISREG(status.st_mode))
      items.push_back({path, "not a regular file"});
    else
      items.push_back({path, ""});
  }
  return items;
}

void writeCatalog(const std::vector<std::string>& paths,
                  const CatalogOptions& options, text::OutputStream& out) {
  const std::vector<CatalogItem> items = catalogItems(paths, options);
  const unsigned jobs = options.jobs == 0 ? availableCores() : options.jobs;
  runInOrder(
      items.size(), jobs,
      [&](size_t i) -> std::string {
        const CatalogItem& item = items[i];
        // What cannot be read at all is of a kind read only by its name.
        if (!item.reason.empty())
          return listed(item, options, true) ? fileLine(item.path, item.reason) : "";
        formats::InputFile file;
        try {
          file = formats::readInputFile(item.path);
        } catch (const formats::LoadFailure& failure) {
          return listed(item, options, true) ? fileLine(item.path, failure.reason) : "";
        }
        return fileLines(item, file, options);
      },
      [&](size_t, std::string& lines) { out.write(lines.data(), lines.size()); });
}

}  // namespace dorvane::exports
