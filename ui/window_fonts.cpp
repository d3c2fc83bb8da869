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
