// The yardstick for start-up: an empty Qt Widgets window of the editor's size, nothing else. With --label it
// shows one label in Qt's default font: what showing any text at all costs a Qt window, the floor under the
// editor's first frame.

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("empty window"));
  window.setFixedSize(868, 569);  // the editor's client area at 96 dpi
  if (label) (new QLabel(QStringLiteral("Start to work"), &window))->move(20, 20);
  window.show();
  return QApplication::exec();
}
