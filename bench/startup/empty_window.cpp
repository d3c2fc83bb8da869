// The yardstick for start-up: an empty Qt Widgets window of the editor's size, nothing else.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("empty window"));
  window.setFixedSize(868, 569);  // the editor's client area at 96 dpi
  window.show();
  return QApplication::exec();
}
