#include "cli/command_line.h"
#include "ui/module1.h"

int main(int argc, char** argv) {
  return korvel::RunKorvel(argc, argv, [](int editorArgc, char** editorArgv, const QString& documentPath) {
    return korvel::Main(editorArgc, editorArgv, documentPath);
  });
}
