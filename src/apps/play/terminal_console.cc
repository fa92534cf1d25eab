// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/play/terminal_console.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "base/raw_key.h"
#include "base/stop.h"

namespace dorvane::apps::player {

TerminalConsole::TerminalConsole(const char* programName, FILE* input,
                                 text::OutputStream& output, bool wait)
    : input_(input), guard_(fileno(input)), output_(output), wait_(wait) {
  // The line is drawn where the player looks: standard output when it is
  // the terminal, else the terminal itself.
  if (isatty(output.fd())) {
    editOutput_ = stdout;
  } else if ((editOutput_ = fopen("/dev/tty", "w")) != nullptr) {
    ownEditOutput_ = true;
  } else {
    editOutput_ = stderr;
  }
  editor_ = el_init(programName, input_, editOutput_, stderr);
  history_ = history_init();
  HistEvent event;
  history(history_, &event, H_SETSIZE, 500);
  el_set(editor_, EL_CLIENTDATA, this);
  el_set(editor_, EL_PROMPT, &TerminalConsole::promptOf);
  el_set(editor_, EL_EDITOR, "emacs");
  // Not EL_SIGNAL: libedit's handlers send the signal on to the whole
  // process group, the calling shell with it; the guard restores the
  // terminal instead, at the prompt as while a key is awaited.
  el_set(editor_, EL_HIST, history, history_);
}

TerminalConsole::~TerminalConsole() {
  el_end(editor_);
  history_end(history_);
  if (ownEditOutput_)
    fclose(editOutput_);
}

char* TerminalConsole::promptOf(EditLine* el) {
  void* self = nullptr;
  el_get(el, EL_CLIENTDATA, &self);
  return const_cast<char*>(static_cast<TerminalConsole*>(self)->prompt_.c_str());
}

void TerminalConsole::write(std::string_view text) {
  output_.write(text.data(), text.size());
}

std::optional<std::string> TerminalConsole::readLine(const std::string& prompt) {
  output_.flush();
  prompt_ = prompt;
  int count = 0;
  const char* read = el_gets(editor_, &count);
  if (read == nullptr || count <= 0) {
    // The end of the input (Ctrl-D): the line of the prompt still ends.
    fputc('\n', editOutput_);
    fflush(editOutput_);
    return std::nullopt;
  }
  std::string line(read, static_cast<size_t>(count));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
  if (line.find_first_not_of(' ') != std::string::npos) {
    HistEvent event;
    history(history_, &event, H_ENTER, line.c_str());
  }
  return line;
}

// Ctrl-C is passed on once the terminal is restored.
void TerminalConsole::readKey(int milliseconds) {
  if (base::readRawKey(fileno(input_), milliseconds) == '\x03')
    raise(SIGINT);
}

void TerminalConsole::waitForKey() {
  output_.flush();
  if (wait_)
    readKey(-1);
}

void TerminalConsole::pause(unsigned fiftieths) {
  output_.flush();
  if (wait_)
    readKey(static_cast<int>(fiftieths * 20));
}

void TerminalConsole::clearScreen() {
  if (!isatty(output_.fd()))
    return;
  output_.puts("\033[H\033[2J");
  output_.flush();
}

int terminalWidth(int fd) {
  winsize size{};
  if (!isatty(fd) || ioctl(fd, TIOCGWINSZ, &size) != 0)
    return 0;
  return size.ws_col;
}

}  // namespace dorvane::apps::player
