#pragma once
// The window's fonts where their designed faces are missing.

#include <QFont>
#include <QString>
#include <thread>

namespace korvel {

// Whether a face of this family is installed, as listed; no alias or substitution rule applies.
bool FontFamilyInstalled(const QString& family);

// A font of the window: plain, at a point size, and never merged with other faces.
QFont WindowFont(const char* family, double points, bool bold);

// Liberation Sans stands in for the designed faces that are missing.
void RegisterFontSubstitutes();

// Has fontconfig read its configuration on a second thread while the toolkit connects to the display; the
// two take about as long. Whoever uses fonts first waits for it by destroying this.
class FontconfigWarmUp {
 public:
  FontconfigWarmUp();
  ~FontconfigWarmUp();
  FontconfigWarmUp(const FontconfigWarmUp&) = delete;
  FontconfigWarmUp& operator=(const FontconfigWarmUp&) = delete;

 private:
  std::thread reading_;
};

}  // namespace korvel
