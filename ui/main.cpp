#include "cli/command_line.h"
#include "ui/module1.h"

int main(int argc, char** argv) {
  // Arguments select the headless command line; without any the editor opens.
  if (argc > 1) return korvel::RunCommandLine(argc, argv);
  return korvel::Main(argc, argv);
}
