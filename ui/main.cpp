#include "cli/command_line.h"
#include "ui/module1.h"

int main(int argc, char** argv) {
  return korvel::RunKorvel(argc, argv, [](int editorArgc, char** editorArgv, const QString& documentPath) {
    // Main opens no document yet; when it takes one, documentPath goes here as its third argument.
    (void)documentPath;
    return korvel::Main(editorArgc, editorArgv);
  });
}
