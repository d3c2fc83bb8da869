/*
 * Runs the Export command. A non-native Qt save dialog lists one name filter per entry of
 * ExportFormats(), in that order, so a filter's index selects its format. Below the file name the
 * dialog adds fields for the grid's rows and columns and a normal-map check box. ExportFromEditor
 * asks through a replaceable prompt and refuses a path whose extension is not the chosen format's.
 * It then fills the export options from the target and passes the points to ExportProfile.
 */
#include "ui/export_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStringList>

#include "ui/document_dialogs.h"

namespace korvel {
namespace {

QString Filter(const ExportFormatInfo& info) {
  // Extension keeps its leading dot, so the pattern reads "(*.ext)"; SuffixWithoutDot relies on
  // that dot being the first character.
  return QStringLiteral("%1 (*%2)").arg(QLatin1String(info.Description), QLatin1String(info.Extension));
}

QString SuffixWithoutDot(const ExportFormatInfo& info) { return QLatin1String(info.Extension).mid(1); }

// The name's default suffix follows the chosen filter. It is added before the dialog asks about replacing
// a file, so that question names the real file.
class ExportFileDialog : public QFileDialog {
 public:
  // The filter list is kept in ExportFormats() order, because ChosenFormat and UseSuffixOf map a
  // filter's position back to a format.
  ExportFileDialog(QWidget* parent, QStringList filters) : QFileDialog(parent, QStringLiteral("Export")), filters_(std::move(filters)) {
    // The grid fields live in Qt's own dialog; a platform dialog has no room for them.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    AddGridFields();
    setNameFilters(filters_);
    // filterSelected fires only when the user changes the filter, so the first filter's suffix is
    // set here by hand.
    UseSuffixOf(filters_.front());
    // A platform dialog reports the filter the user picks; this one is asked when the name is accepted.
    connect(this, &QFileDialog::filterSelected, this, &ExportFileDialog::UseSuffixOf);
  }

  void Preset(const GridOptions& grid) {
    // A zero in the grid means "default" and maps to the field's minimum, which the spin box shows
    // as "default"; any other value is shown as it is.
    rows_->setValue(grid.Rows == 0 ? rows_->minimum() : grid.Rows);
    columns_->setValue(grid.Columns == 0 ? columns_->minimum() : grid.Columns);
    curve_ = grid.Curve;
  }
  GridOptions Grid() const {
    // The lowest value of each field reads "default".
    const int rows = rows_->value() == rows_->minimum() ? 0 : rows_->value();
    return {rows, columns_->value() == columns_->minimum() ? 0 : columns_->value(),
            rows == 0 ? ProfileCurve::Polyline : curve_};
  }
  bool Normals() const { return normals_->isChecked(); }

  // The format of the chosen filter.
  std::optional<ExportFormat> ChosenFormat() const {
    // Matching is by exact filter text; a selected filter that is not in the list gives no format.
    const qsizetype index = filters_.indexOf(selectedNameFilter());
    if (index < 0) return std::nullopt;
    return ExportFormats()[static_cast<std::size_t>(index)].Format;
  }

 protected:
  void accept() override {
    // The suffix is applied before QFileDialog::accept, which adds it to a bare name and only then
    // asks about replacing an existing file.
    UseSuffixOf(selectedNameFilter());
    QFileDialog::accept();
  }

 private:
  void UseSuffixOf(const QString& filter) {
    const qsizetype index = filters_.indexOf(filter);
    // An unknown filter leaves the previous default suffix in place.
    if (index >= 0) setDefaultSuffix(SuffixWithoutDot(ExportFormats()[static_cast<std::size_t>(index)]));
  }

  // One row under the file type: the grid's rows and columns, and the normal map.
  void AddGridFields() {
    // Each field's minimum is one below the lowest real value and serves as the "default" setting.
    // For example, with a lowest row count of 2, the minimum 1 means default.
    rows_ = GridField(QStringLiteral("rows"), kMinGridRows - 1, kMaxGridRows,
                      QStringLiteral("Rows of a map or mesh, sampled along the profile by arc length; default: one per point"));
    columns_ = GridField(QStringLiteral("columns"), kMinGridColumns - 1, kMaxGridColumns,
                         QStringLiteral("Columns of a map or mesh, at the angles 2 pi k / C; default: 64"));
    normals_ = new QCheckBox(QStringLiteral("&Normal map beside a texture"), this);
    normals_->setObjectName(QStringLiteral("normals"));
    auto* row = new QHBoxLayout;
    auto* rowsLabel = new QLabel(QStringLiteral("Ro&ws:"), this);
    rowsLabel->setBuddy(rows_);
    row->addWidget(rowsLabel);
    row->addWidget(rows_);
    auto* columnsLabel = new QLabel(QStringLiteral("Col&umns:"), this);
    columnsLabel->setBuddy(columns_);
    row->addWidget(columnsLabel);
    row->addWidget(columns_);
    row->addWidget(normals_);
    row->addStretch();
    // The row spans every column in a new last row of the dialog's grid layout. If the layout is
    // not a QGridLayout, the fields are created but not placed.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
  }

  QSpinBox* GridField(const QString& name, int lowest, int highest, const QString& tip) {
    auto* field = new QSpinBox(this);
    field->setObjectName(name);
    field->setRange(lowest, highest);
    // The special-value text replaces the number only at the minimum, which is what marks it as
    // "default".
    field->setSpecialValueText(QStringLiteral("default"));
    field->setToolTip(tip);
    return field;
  }

  QStringList filters_;
  QSpinBox* rows_ = nullptr;
  QSpinBox* columns_ = nullptr;
  // Never edited in the dialog: the preset's curve is carried through to Grid.
  ProfileCurve curve_ = ProfileCurve::Polyline;
  QCheckBox* normals_ = nullptr;
};

}  // namespace

// types is declared before the dialog, so the provider installed in it outlives the dialog.
std::optional<ExportTarget> ChooseExportTarget(QWidget* parent, const GridOptions& preset) {
  QStringList filters;
  for (const ExportFormatInfo& info : ExportFormats()) filters << Filter(info);
  std::optional<FileTypesByName> types;
  ExportFileDialog dialog(parent, filters);
  NameTypesByFileName(dialog, types);
  dialog.Preset(preset);
  // Cancelling, or accepting with no file selected, yields no target.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const std::optional<ExportFormat> format = dialog.ChosenFormat();
  if (!format) return std::nullopt;
  return ExportTarget{dialog.selectedFiles().front(), *format, dialog.Grid(), dialog.Normals()};
}

std::optional<SaveOutcome> ExportFromEditor(std::span<const ProfilePoint> points, const ExportPrompt& ask) {
  const std::optional<ExportTarget> target = ask();
  if (!target) return std::nullopt;
  const ExportFormatInfo& info = FormatInfo(target->Format);
  // The suffix after the last dot is lower-cased and prefixed with a dot, so "Cup.ABC" matches an
  // extension ".abc". A path with no suffix becomes "." and is refused.
  if (QStringLiteral(".") + QFileInfo(target->Path).suffix().toLower() != QLatin1String(info.Extension))
    return SaveFailure(target->Path, QStringLiteral("%1 files end in %2").arg(QLatin1String(info.Description),
                                                                            QLatin1String(info.Extension)));
  ExportOptions options;
  // A sidecar is requested for every export from the editor, whatever the format.
  options.Sidecar = true;
  options.Grid = target->Grid;
  options.Mesh.Positions = MeshPositionsFor(target->Grid, false);
  options.Normals = target->Normals;
  // The writer's outcome, success or failure, is returned as it is for the window to report.
  return ExportProfile(points, target->Format, target->Path, options);
}

}  // namespace korvel
