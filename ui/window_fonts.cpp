#include "ui/window_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

namespace korvel {

// Not QFontDatabase::hasFamily: it first runs the name through fontconfig's substitution rules, which
// costs a tenth of the editor's start-up, and the designed faces are never aliases.
bool FontFamilyInstalled(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QFont WindowFont(const char* family, double points, bool bold) {
  QFont font(QString::fromLatin1(family));
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  // The window's own texts are Latin, so no face needs the fallback list that fontconfig sorts slowly.
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

void RegisterFontSubstitutes() {
  // Liberation Sans has Arial's metrics and is the nearest free face to the dialog font.
  for (const char* family : {"MS Sans Serif", "Arial"}) {
    if (!FontFamilyInstalled(QString::fromLatin1(family)))
      QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Liberation Sans"));
  }
}

FontconfigWarmUp::FontconfigWarmUp() : reading_([] { FcInit(); }) {}

FontconfigWarmUp::~FontconfigWarmUp() { reading_.join(); }

}  // namespace korvel
