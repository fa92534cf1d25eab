#include "export/catalog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "base/stop.h"
#include "export/ordered_pool.h"
#include "export/programs.h"
#include "export/reader_text.h"
#include "image/input_file.h"
#include "image/spectrum_identify.h"
#include "quill/texts.h"
#include "quill/vocabulary.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// ---- Finding the files

bool skipped(const CatalogOptions& options, const struct stat& status) {
  return options.skip && options.skip->first == status.st_dev &&
         options.skip->second == status.st_ino;
}

void walkDirectory(const std::string& dir, const CatalogOptions& options,
                   std::vector<CatalogItem>& items) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error))
    names.push_back(it->path().filename().string());
  if (error) {
    items.push_back({dir, "cannot read the directory: " + error.message()});
    return;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = (fs::path(dir) / name).string();
    struct stat own, target;
    if (lstat(path.c_str(), &own) != 0) {
      items.push_back({path, strerror(errno)});
      continue;
    }
    if (S_ISLNK(own.st_mode)) {
      // A dangling link is read, and its line says what the read says.
      if (stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
        items.push_back({path, "a symbolic link to a directory, not followed"});
      else if (stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        items.push_back({path, "not a regular file"});
      else if (!skipped(options, target))
        items.push_back({path, ""});
      continue;
    }
    if (S_ISDIR(own.st_mode))
      walkDirectory(path, options, items);
    else if (!S_ISREG(own.st_mode))
      items.push_back({path, "not a regular file"});
    else if (!skipped(options, own))
      items.push_back({path, ""});
  }
}

// ---- One file

// One line; a path that is no UTF-8 keeps its line, its bad bytes replaced.
std::string jsonLine(const Json& line) {
  return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// A stop's message without the path it begins with, which the line holds
// already, and without its newline.
std::string reasonOf(const RunStop& stop, const std::string& path) {
  std::string reason = stop.message;
  if (reason.compare(0, path.size() + 2, path + ": ") == 0)
    reason.erase(0, path.size() + 2);
  while (!reason.empty() && reason.back() == '\n')
    reason.pop_back();
  return reason;
}

const char* machineName(Machine machine) {
  switch (machine) {
    case Machine::Spectrum: return "spectrum";
    case Machine::Cpc: return "cpc";
    case Machine::C64: return "c64";
  }
  return "";
}

Json gameFields(const Game& game) {
  const DatabaseHeader& h = game.header;
  int words = 0;
  for (VocabularyWalk entry(game); !entry.atEnd(); entry.next())
    ++words;
  Json fields = {{"layout", game.layoutTraits().name},
                 {"counts", {{"locations", h.locationCount},
                             {"objects", h.objectCount},
                             {"messages", h.messageCount},
                             {"words", words}}}};
  // The texts were found to end, but a token may still lead outside.
  try {
    TokenTable tokens(game);
    fields["title"] = firstLine(
        readerText(game, tokens, textAddress(game, h.locationTextTable, 0)));
  } catch (const InvalidAddress&) {
    fields["title"] = nullptr;
  }
  return fields;
}

std::string programLine(const std::string& path, int number,
                        const LoadedImage& image, const CatalogOptions& options) {
  Json line = {{"path", path},
               {"program", number},
               {"quill", false},
               {"machine", machineName(image.machine)},
               {"format", image.format}};
  const GameVerdict verdict = examineImage(image, options.layout, true);
  if (verdict.game) {
    line["quill"] = true;
    Json fields;
    try {
      fields = gameFields(*verdict.game);
    } catch (const InvalidAddress&) {
      // The vocabulary was checked only by detection, not a forced layout.
      line["quill"] = false;
      line["reason"] = "the vocabulary leads outside memory";
      return jsonLine(line);
    }
    for (auto& field : fields.items())
      line[field.key()] = field.value();
  } else if (verdict.ambiguous) {
    line["quill"] = true;
    line["layout"] = nullptr;
    line["reason"] = verdict.reason;
  } else {
    line["reason"] = verdict.reason;
  }
  return jsonLine(line);
}

std::string fileLine(const std::string& path, const std::string& reason) {
  return jsonLine(
      {{"path", path}, {"program", nullptr}, {"quill", false}, {"reason", reason}});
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

std::string catalogLines(const CatalogItem& item, const CatalogOptions& options,
                         FILE* notes, std::mutex& spectrumLibrary) {
  if (!item.reason.empty())
    return fileLine(item.path, item.reason);
  std::vector<std::pair<int, LoadedImage>> programs;
  try {
    const InputFile file = readInputFile(item.path);
    auto collect = [&](int number, const LoadedImage& image) {
      programs.emplace_back(number, image);
    };
    if (leftToNativeReader(file)) {
      forEachProgram(file, notes, collect);
    } else {
      std::lock_guard<std::mutex> hold(spectrumLibrary);
      forEachProgram(file, notes, collect);
    }
  } catch (const RunStop& stop) {
    return fileLine(item.path, reasonOf(stop, item.path));
  }
  std::string lines;
  for (const auto& [number, image] : programs)
    lines += programLine(item.path, number, image, options);
  return lines;
}

void writeCatalog(const std::vector<std::string>& paths,
                  const CatalogOptions& options, OutputStream& out) {
  const std::vector<CatalogItem> items = catalogItems(paths, options);
  std::unique_ptr<FILE, int (*)(FILE*)> notes(fopen("/dev/null", "w"), fclose);
  if (!notes)
    stopRun(1, systemErrorReport("/dev/null", errno));
  std::mutex spectrumLibrary;
  const unsigned jobs = options.jobs == 0 ? availableCores() : options.jobs;
  runInOrder(
      items.size(), jobs,
      [&](size_t i) {
        return catalogLines(items[i], options, notes.get(), spectrumLibrary);
      },
      [&](size_t, std::string& lines) { out.write(lines.data(), lines.size()); });
}
