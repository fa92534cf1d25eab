/*
 * Decides whether the command line asks for help, and prints that help in two halves.
 * usageRequested looks at nothing but the first argument, while showUsage writes to the stream it
 * is given, stops between the halves in waitForKey, and finishes by handing exit code 1 to
 * stopRun. The pause reads standard input, whatever stream the text goes to, and is skipped when
 * standard input is no terminal.
 */
#include <cstdio>
#include <termios.h>
#include <unistd.h>

#include "base/stop.h"
#include "driver/options.h"
#include "base/version.h"

// No argument at all counts as a request. After an introducer only the next character decides, so
// "-help" and "/?" ask for help while "-TZ" and "game.sna" do not. An empty argument is no
// introducer, so arg[1] is never read past its end.
bool usageRequested(int argc, const char* const* argv) {
  if (argc < 2)
    return true;
  const char* arg = argv[1];
  const bool introducer = arg[0] == '-' || arg[0] == '/' || arg[0] == '[';
  if (!introducer)
    return false;
  switch (arg[1]) {
    case '\0':  // '-', '/' or '[' alone
    case 'h':
    case 'H':
    case '/':
    case '?':
      return true;
  }
  return false;
}

namespace {

// One key, no echo, no Enter.  Without a terminal there is nobody to wait
// for, so a script or a test is not held up.
void waitForKey() {
  if (!isatty(STDIN_FILENO))
    return;
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0)
    return;
  termios raw = saved;
  // ISIG off too: Ctrl-C is then just the key that ends the pause, instead
  // of a signal that would leave the terminal without echo.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  // With VMIN 1 and VTIME 0 the read blocks until one byte arrives, with no time limit.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  unsigned char key;
  ssize_t got = read(STDIN_FILENO, &key, 1);
  (void)got;
  // Put back whatever the read returned, because terminal settings outlive the process.
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace

void showUsage(const char* programName, FILE* err) {
  fprintf(err,
          "Dorvane v" DORVANE_VERSION ", a lister and player for Quill adventure "
          "databases, released 22 December 2026\n"
          "Console version for Linux and Win32, 22 December 2026\n\n");
  fprintf(err, "Command format is %s input-file {-Ooutput-file} {-opt -opt ... }\n\n",
          programName);
  fputs("  Decompiles .SNA snapshots of Quilled games to text.\n"
        "Options are:\n"
        "-TR: Run the game!\n"
        "-TI: Output a source file for Inform\n"
        "-T5: Output a Z5 file for Z-code interpreters\n"
        "-TZ: Outputs text in ZXML (converts Spectrum colour/\n"
        "     flash controls to HTML-style <ATTR> commands).\n"
        "[more]",
        err);
  // "[more]" ends without a newline, so a buffered stream could hold it back during the wait.
  fflush(err);
  waitForKey();
  fputs("\n"
        "-C  : Force output of Z-code to standard output\n"
        "-G  : Make the Z-code file use graphical drawing characters\n"
        "-M  : Make the Z-code file not use colours\n"
        "-L  : Attempt to interpret as a 'later' type Quill file.\n"
        "-O  : Redirect output to a file. If this option is not\n"
        "     present, stdout is used.\n"
        "-Sx : Skip section x. x can be one of:\n"
        "     C - condition tables\n"
        "     O - object texts\n"
        "     M - message texts\n"
        "     N - coNNections\n"
        "     L - location texts\n"
        "     V - vocabulary tables\n"
        "     S - system messages\n"
        "     U - User-defined graphics\n"
        "-V : Verbose. Annotate condition and connection tables\n"
        "    with message, object and location texts.\n"
        "-Q : Quiet (no beeping)\n"
        "Please mail problem reports to dorvane-bugs@example.org\n",
        err);
  stopRun(1);
}
