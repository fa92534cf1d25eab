#include "play/play.h"

// The result of runPlay becomes the exit status of the process.
int main(int argc, char** argv) {
  return runPlay(argc, argv);
}
