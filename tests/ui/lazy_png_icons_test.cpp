// Icons made from PNG files draw exactly as with Qt's own engine, at every size, mode and state.

#include <QApplication>
#include <QDataStream>
#include <QIconEnginePlugin>
#include <QImageWriter>
#include <QMetaEnum>
#include <QPainter>
#include <QPluginLoader>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <vector>

#include "ui/lazy_png_icons.h"

// Links the statically built plugin in, so Qt can find it among the static plugin instances
// checked by the first test.
Q_IMPORT_PLUGIN(LazyPngIconPlugin)

namespace {

const QIcon::Mode kModes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
const QIcon::State kStates[] = {QIcon::Off, QIcon::On};
// A mix of small and large sizes, so the icons are asked for sizes both above and below those
// their pictures have.
const std::vector<int> kSizes = {8, 13, 16, 20, 24, 32, 48, 64, 100, 128, 200};

QImage Painted(const QIcon& icon, int size, QIcon::Mode mode, QIcon::State state) {
  // The image is larger than the icon and the rectangle sits off its corner at (3, 2), so a
  // difference in where the picture is placed shows up as well as one in its pixels. The
  // transparent fill leaves only what was painted.
  QImage image(size + 6, size + 4, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  icon.paint(&painter, QRect(3, 2, size, size), Qt::AlignCenter, mode, state);
  return image;
}

// The first thing a widget could tell apart between two icons, asked for at these sizes in this order.
QString Difference(const QIcon& lazy, const QIcon& qt, const std::vector<int>& sizes) {
  // Checks run in a fixed order: nullness, then the stated sizes for every mode and state, then
  // for each asked size the actual size, the pixmap and the painting. The first mismatch is
  // returned, and an empty string means none was found.
  if (lazy.isNull() != qt.isNull()) return QStringLiteral("null");
  for (QIcon::Mode mode : kModes)
    for (QIcon::State state : kStates)
      if (lazy.availableSizes(mode, state) != qt.availableSizes(mode, state)) return QStringLiteral("sizes");
  for (int size : sizes) {
    const QSize asked(size, size);
    for (QIcon::Mode mode : kModes) {
      for (QIcon::State state : kStates) {
        const QString at = QStringLiteral(" at %1, mode %2, state %3").arg(size).arg(int(mode)).arg(int(state));
        if (lazy.actualSize(asked, mode, state) != qt.actualSize(asked, mode, state)) return "actual size" + at;
        if (lazy.pixmap(asked, mode, state).toImage() != qt.pixmap(asked, mode, state).toImage()) return "pixmap" + at;
        if (Painted(lazy, size, mode, state) != Painted(qt, size, mode, state)) return "painting" + at;
      }
    }
  }
  return {};
}

QIcon QtOwn(const std::function<QIcon()>& make) {
  // make() runs while a QtOwnPngIcons object exists; the tests use the icon made this way as the
  // reference drawn by Qt's own engine.
  const korvel::QtOwnPngIcons qtOwn;
  return make();
}

}  // namespace

class LazyPngIconsTest : public QObject {
  Q_OBJECT

 private slots:
  void QtAsksThisEngineForPngFiles() {
    const auto instances = QPluginLoader::staticInstances();
    // The plugin must be registered as an icon engine plugin under the class name
    // korvel::LazyPngIconPlugin.
    QVERIFY(std::any_of(instances.begin(), instances.end(), [](QObject* plugin) {
      return qobject_cast<QIconEnginePlugin*>(plugin) != nullptr &&
             QByteArray(plugin->metaObject()->className()) == "korvel::LazyPngIconPlugin";
    }));
  }

  void StandardIconsDrawAsWithQtsEngine_data() {
    QTest::addColumn<bool>("rising");
    QTest::newRow("sizes asked for rising") << true;
    QTest::newRow("sizes asked for falling") << false;
  }

  // Every one of the style's standard icons: the pictures decoded so far differ with the order of the sizes.
  void StandardIconsDrawAsWithQtsEngine() {
    QFETCH(bool, rising);
    std::vector<int> sizes = kSizes;
    if (!rising) std::reverse(sizes.begin(), sizes.end());
    QStyle* style = QApplication::style();
    // Goes over every standard pixmap value below NStandardPixmap; the enum's key name only labels
    // a failure.
    for (int sp = 0; sp < int{QStyle::NStandardPixmap}; ++sp) {
      const auto pixmap = QStyle::StandardPixmap(sp);
      const QIcon lazy = style->standardIcon(pixmap);
      const QIcon qt = QtOwn([&] { return style->standardIcon(pixmap); });
      const QString difference = Difference(lazy, qt, sizes);
      const char* name = QMetaEnum::fromType<QStyle::StandardPixmap>().valueToKey(sp);
      QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), difference)));
    }
  }

  // Files that cannot be read, pictures unlike their stated size, sizes left out, two pictures of one size and
  // pictures for other modes: whatever Qt's engine makes of them.
  void OddFilesAsWithQtsEngine() {
    const QTemporaryDir dir;
    const auto picture = [&](const char* name, int width, int height, QColor colour) {
      QImage image(width, height, QImage::Format_ARGB32);
      image.fill(colour);
      // One half-transparent pixel in the corner makes any difference in alpha handling show in
      // the comparison.
      image.setPixel(0, 0, qRgba(10, 20, 30, 128));
      const QString path = dir.filePath(QString::fromLatin1(name));
      QImageWriter(path, "png").write(image);
      return path;
    };
    const QString small = picture("small.png", 16, 16, Qt::red), large = picture("large.png", 48, 48, Qt::blue);
    const QString wide = picture("wide.png", 40, 20, Qt::green), other = picture("other.png", 16, 16, Qt::yellow);
    QFile broken(dir.filePath(QStringLiteral("broken.png")));
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a picture") > 0);
    broken.close();
    struct File {
      QString Path;
      QSize Size;
      QIcon::Mode Mode;
      QIcon::State State;
    };
    // In order: an unreadable file before a good one; an unreadable file alone; no stated sizes; a
    // stated size unlike the picture's; two pictures stated at one size; a second picture for the
    // Disabled mode; and a wide picture with another for the On state.
    const std::vector<std::vector<File>> icons = {
        {{broken.fileName(), {16, 16}, QIcon::Normal, QIcon::Off}, {large, {48, 48}, QIcon::Normal, QIcon::Off}},
        {{broken.fileName(), {16, 16}, QIcon::Normal, QIcon::Off}},
        {{small, {}, QIcon::Normal, QIcon::Off}, {wide, {}, QIcon::Normal, QIcon::On}},
        {{small, {16, 16}, QIcon::Normal, QIcon::Off}, {large, {24, 24}, QIcon::Normal, QIcon::Off}},
        {{small, {16, 16}, QIcon::Normal, QIcon::Off}, {other, {16, 16}, QIcon::Normal, QIcon::Off}},
        {{small, {16, 16}, QIcon::Normal, QIcon::Off}, {large, {48, 48}, QIcon::Disabled, QIcon::Off}},
        {{wide, {40, 20}, QIcon::Normal, QIcon::Off}, {large, {48, 48}, QIcon::Normal, QIcon::On}},
    };
    for (size_t i = 0; i < icons.size(); ++i) {
      // The same files are added twice, once for the icon under test and once inside QtOwn, so
      // both engines get exactly the same input.
      const auto make = [&] {
        QIcon icon;
        for (const File& file : icons[i]) icon.addFile(file.Path, file.Size, file.Mode, file.State);
        return icon;
      };
      const QString difference = Difference(make(), QtOwn(make), kSizes);
      QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("icon %1: %2").arg(i).arg(difference)));
    }
  }

  // Written to a stream and read back, an icon comes back whole, as Qt's engine; so does one whose only file
  // cannot be read.
  void StreamedIconsComeBackWhole() {
    QStyle* style = QApplication::style();
    const QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
    file.close();
    const std::function<QIcon()> makers[] = {[&] { return style->standardIcon(QStyle::SP_DirIcon); },
                                             [&] { return QIcon(broken); }};
    for (const auto& make : makers) {
      const QIcon lazy = make();
      (void)lazy.pixmap(16, 16);
      QByteArray bytes;
      {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << lazy;
      }
      QIcon back;
      QDataStream in(bytes);
      in >> back;
      QCOMPARE(in.status(), QDataStream::Ok);
      // Status Ok and an empty remainder mean reading took back exactly what was written.
      QVERIFY(in.atEnd());
      QCOMPARE(Difference(back, QtOwn(make), kSizes), QString());
    }
  }
};

QTEST_MAIN(LazyPngIconsTest)
#include "lazy_png_icons_test.moc"
