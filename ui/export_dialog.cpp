#include "ui/export_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace korvel {
namespace {

QString Filter(const ExportFormatInfo& info) {
  return QStringLiteral("%1 (*%2)").arg(QLatin1String(info.Description), QLatin1String(info.Extension));
}

QString SuffixWithoutDot(const ExportFormatInfo& info) { return QLatin1String(info.Extension).mid(1); }

// The name's default suffix follows the chosen filter. It is added before the dialog asks about replacing
// a file, so that question names the real file.
class ExportFileDialog : public QFileDialog {
 public:
  ExportFileDialog(QWidget* parent, QStringList filters) : QFileDialog(parent, QStringLiteral("Export")), filters_(std::move(filters)) {
    setAcceptMode(QFileDialog::AcceptSave);
    setNameFilters(filters_);
    UseSuffixOf(filters_.front());
    // A platform dialog reports the filter the user picks; this one is asked when the name is accepted.
    connect(this, &QFileDialog::filterSelected, this, &ExportFileDialog::UseSuffixOf);
  }

  // The format of the chosen filter.
  std::optional<ExportFormat> ChosenFormat() const {
    const qsizetype index = filters_.indexOf(selectedNameFilter());
    if (index < 0) return std::nullopt;
    return ExportFormats()[static_cast<std::size_t>(index)].Format;
  }

 protected:
  void accept() override {
    UseSuffixOf(selectedNameFilter());
    QFileDialog::accept();
  }

 private:
  void UseSuffixOf(const QString& filter) {
    const qsizetype index = filters_.indexOf(filter);
    if (index >= 0) setDefaultSuffix(SuffixWithoutDot(ExportFormats()[static_cast<std::size_t>(index)]));
  }

  QStringList filters_;
};

}  // namespace

std::optional<ExportTarget> ChooseExportTarget(QWidget* parent) {
  QStringList filters;
  for (const ExportFormatInfo& info : ExportFormats()) filters << Filter(info);
  ExportFileDialog dialog(parent, filters);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const std::optional<ExportFormat> format = dialog.ChosenFormat();
  if (!format) return std::nullopt;
  return ExportTarget{dialog.selectedFiles().front(), *format};
}

std::optional<SaveOutcome> ExportFromEditor(std::span<const ProfilePoint> points, const ExportPrompt& ask) {
  const std::optional<ExportTarget> target = ask();
  if (!target) return std::nullopt;
  const ExportFormatInfo& info = FormatInfo(target->Format);
  if (QStringLiteral(".") + QFileInfo(target->Path).suffix().toLower() != QLatin1String(info.Extension))
    return SaveFailure(target->Path, QStringLiteral("%1 files end in %2").arg(QLatin1String(info.Description),
                                                                            QLatin1String(info.Extension)));
  return ExportProfile(points, target->Format, target->Path, ExportOptions{.Sidecar = true, .Mesh = {}});
}

}  // namespace korvel
