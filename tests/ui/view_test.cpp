// `korvel view`: the shaded preview on its own closes, and the viewer with it, by Esc, Ctrl+W or Ctrl+Q.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <vector>

#include "preview/preview_window.h"
#include "preview/viewed_surface.h"
#include "ui/view_main.h"

using korvel::PreviewWindow;

class ViewTest : public QObject {
  Q_OBJECT

 private slots:
  void CloseKeysEndTheViewer_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier);
  }
  void CloseKeysEndTheViewer() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const std::vector<korvel::ProfilePoint> points{{10, 0}, {40, 200}};
    PreviewWindow window;
    korvel::SetUpViewer(window, korvel::ViewedSurfaceOf(points, {}), QStringLiteral("vase.korvel"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Shaded preview - vase.korvel"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Keys that are not the viewer's leave it open.
    for (const auto& [other, with] : {std::pair{Qt::Key_W, Qt::NoModifier}, std::pair{Qt::Key_Q, Qt::ShiftModifier},
                                      std::pair{Qt::Key_R, Qt::NoModifier}})
      QTest::keyClick(&window, other, with);
    QVERIFY(window.isVisible());
    // The viewer's event loop, as ViewMain runs it, ends with the window; a stuck one ends with code 2.
    QApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, &window, [&] { QTest::keyClick(&window, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers)); });
    QTimer stuck;
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    stuck.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window.isVisible());
  }
};

QTEST_MAIN(ViewTest)
#include "view_test.moc"
