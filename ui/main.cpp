/*
 * Hands RunKorvel two entry points: one starts the editor with an optional document path, and one
 * starts the viewer with a profile's points, grid options and a name.
 */
#include "cli/command_line.h"
#include "ui/module1.h"
#include "ui/view_main.h"

int main(int argc, char** argv) {
  return korvel::RunKorvel(
      argc, argv,
      [](int editorArgc, char** editorArgv, const QString& documentPath) {
        return korvel::Main(editorArgc, editorArgv, documentPath);
      },
      [](int viewArgc, char** viewArgv, const std::vector<korvel::ProfilePoint>& points,
         const korvel::GridOptions& grid, const QString& name) {
        return korvel::ViewMain(viewArgc, viewArgv, points, grid, name);
      });
}
