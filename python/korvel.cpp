// The Python module: the command line's reader, shaping and writers over numpy arrays. Every rule lives in
// the core; this file converts arguments, results and failures.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QFileInfo>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cli/command_io.h"
#include "cli/number_option.h"
#include "cli/profile_input.h"
#include "cli/shaped_output.h"
#include "formats/export_formats.h"
#include "formats/map_texels.h"
#include "formats/mesh_writers.h"
#include "formats/normal_texels.h"
#include "formats/sidecar.h"
#include "geometry/map_grid.h"
#include "geometry/mesh.h"

namespace py = pybind11;
using namespace korvel;

namespace {

// What read() returns and every function takes: points with the grid their input carried.
struct Profile {
  // Canvas pixels in profile order, X 0..127 and Y 0..255 as PointsOf checks them.
  std::vector<ProfilePoint> Points;
  // Rows and Columns of 0 mark the default map's grid; the properties show them as None.
  GridOptions Grid;
  ProfileFileKind Kind = ProfileFileKind::Document;
  QString Path;  // names the input in messages, as the command line does; empty for points made in Python
};

// pybind11 passes error_already_set back to Python as the OSError just set.
[[noreturn]] void RaiseOsError(const QString& message) {
  PyErr_SetString(PyExc_OSError, message.toStdString().c_str());
  throw py::error_already_set();
}

// os.fspath accepts str and path-like objects alike; its result is turned into a QString.
QString PathOf(const py::object& path) { return QString::fromStdString(py::str(py::module_::import("os").attr("fspath")(path))); }

// A whole number option checked as the command line checks it, under its option's name.
std::optional<int> WholeNumber(const std::optional<long long>& value, const char* option, int lowest, int highest) {
  // None passes through as nullopt, so the option keeps what the profile carried.
  if (!value) return std::nullopt;
  // The value is checked as text by the command line's own check, so a refusal reads as it would
  // for the same number given to that option.
  if (const std::optional<std::string> problem = WholeNumberProblem(option, std::to_string(*value), lowest, highest))
    throw py::value_error(*problem);
  // The check kept the value within lowest..highest, both ints, so the cast cannot overflow.
  return static_cast<int>(*value);
}

std::vector<ProfilePoint> PointsOf(const py::handle& object) {
  // ensure converts sequences such as lists to an array; a null result means the conversion
  // failed.
  const py::array array = py::array::ensure(object);
  if (!array || array.ndim() != 2 || array.shape(1) != 2)
    throw py::value_error("points must be an (n, 2) array of X, Y canvas pixels, or a korvel.Profile");
  const char kind = array.dtype().kind();
  // Integer and bool dtypes are whole already. Any other kind is cast to double, and each value
  // must equal its truncation: 12.0 passes, 12.5 is refused.
  if (kind != 'i' && kind != 'u' && kind != 'b') {
    const auto values = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(array);
    if (!values) throw py::value_error("points must be numbers");
    for (py::ssize_t k = 0; k < values.size(); ++k)
      if (values.data()[k] != static_cast<double>(static_cast<long long>(values.data()[k])))
        throw py::value_error("points must be whole canvas pixels");
  }
  const auto whole = py::array_t<long long, py::array::c_style | py::array::forcecast>::ensure(array);
  // The count is refused before any point is checked, so a long array fails on its length alone.
  if (whole.shape(0) > kMaxPoints) throw py::value_error("more than 64 points");
  std::vector<ProfilePoint> points;
  for (py::ssize_t k = 0; k < whole.shape(0); ++k) {
    const long long x = whole.at(k, 0), y = whole.at(k, 1);
    if (x < 0 || x > 127) throw py::value_error("points[" + std::to_string(k) + "]: X must be 0 to 127");
    if (y < 0 || y > 255) throw py::value_error("points[" + std::to_string(k) + "]: Y must be 0 to 255");
    // The ranges checked above make the int16_t narrowing exact.
    points.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
  }
  return points;
}

Profile ProfileOf(const py::handle& object) {
  // A Profile keeps its grid, kind and path; anything else is read as bare points.
  if (py::isinstance<Profile>(object)) return object.cast<Profile>();
  // Bare points get the default grid, the document kind and no path, so messages carry no file
  // name.
  return {PointsOf(object), {}, ProfileFileKind::Document, {}};
}

ShapingOptions Shaping(std::optional<long long> rows, std::optional<long long> columns, const py::object& smooth,
                       bool resample) {
  ShapingOptions shaping;
  shaping.Resample = resample;
  // The command line's option names and ranges, so errors here match its messages.
  shaping.Rows = WholeNumber(rows, "--rows", kMinGridRows, kMaxGridRows);
  shaping.Columns = WholeNumber(columns, "--columns", kMinGridColumns, kMaxGridColumns);
  // Bool is tested first because Python's True is also an int, and would otherwise be taken as a
  // count of 1. Any other non-None value turns smoothing on with that count.
  if (py::isinstance<py::bool_>(smooth)) {
    shaping.Smooth = smooth.cast<bool>();
  } else if (!smooth.is_none()) {
    shaping.Smooth = true;
    shaping.SmoothCount = WholeNumber(smooth.cast<long long>(), "--smooth", 2, kMaxPoints);
  }
  // Option combinations the command line refuses are refused here with its message.
  if (const std::optional<std::string> conflict = ShapingConflict(shaping)) throw py::value_error(*conflict);
  return shaping;
}

ShapedInput Shaped(const Profile& profile, const ShapingOptions& shaping) {
  std::variant<ShapedInput, QString> shaped;
  {
    // The GIL is released while the core shapes the points; nothing in this block touches a Python
    // object.
    py::gil_scoped_release release;
    shaped = ShapeInput(profile.Points, profile.Grid, profile.Kind, profile.Path, shaping);
  }
  // A shaping refusal comes back as text and is raised as ValueError.
  if (const QString* problem = std::get_if<QString>(&shaped)) throw py::value_error(problem->toStdString());
  return std::move(std::get<ShapedInput>(shaped));
}

// The count check the command line makes before writing input in format.
void CheckCount(const ShapedInput& input, const Profile& profile, ExportFormat format) {
  // A refusal is prefixed "path: " when the input came from a file, and left bare for points made
  // in Python.
  if (const std::optional<QString> problem = CountRefusal(format, static_cast<int>(input.Points.size()), input.Grid))
    throw py::value_error(((profile.Path.isEmpty() ? QString() : profile.Path + QStringLiteral(": ")) + *problem).toStdString());
}

Profile ProfileFrom(ShapedInput&& input, const QString& path) {
  // The grid and kind come from the shaped result, so reshaping carries over to the returned
  // Profile, while the path is given by the caller.
  return {std::move(input.Points), input.Grid, input.Kind, path};
}

py::array_t<long long> PointArray(const std::vector<ProfilePoint>& points) {
  // An (n, 2) int64 array filled through an unchecked view, since its shape is fixed here.
  py::array_t<long long> array({static_cast<py::ssize_t>(points.size()), py::ssize_t{2}});
  auto out = array.mutable_unchecked<2>();
  for (size_t k = 0; k < points.size(); ++k) {
    out(static_cast<py::ssize_t>(k), 0) = points[k].X;
    out(static_cast<py::ssize_t>(k), 1) = points[k].Y;
  }
  return array;
}

template <typename T>
py::array_t<T> Table(size_t rows, size_t width) {
  return py::array_t<T>({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(width)});
}

template <typename Texels>
py::array_t<double> ExactMap(const py::object& points, std::optional<long long> rows, std::optional<long long> columns,
                             const py::object& smooth) {
  const Profile profile = ProfileOf(points);
  // No resampling: maps and meshes take only rows, columns and smooth.
  const ShapedInput input = Shaped(profile, Shaping(rows, columns, smooth, false));
  // Both exact maps are counted against EXR, the float format that holds them.
  CheckCount(input, profile, ExportFormat::Exr);
  const SurfaceGrid grid = MapGrid(input.Points, input.Grid);
  // Shape (rows, columns, 3), so the span covers rows × columns × 3 doubles written straight into
  // the numpy buffer.
  py::array_t<double> map({static_cast<py::ssize_t>(grid.Rows.size()), static_cast<py::ssize_t>(grid.Columns), py::ssize_t{3}});
  std::span<double> values(map.mutable_data(), static_cast<size_t>(map.size()));
  py::gil_scoped_release release;
  // The Texels type chooses what fills the buffer: PositionTexels gives points, NormalTexels gives
  // normals.
  ExactValues(Texels(grid), values);
  return map;
}

py::dict MeshArrays(const py::object& points, std::optional<long long> rows, std::optional<long long> columns,
                    bool caps, bool exact, const py::object& smooth) {
  const Profile profile = ProfileOf(points);
  const ShapedInput input = Shaped(profile, Shaping(rows, columns, smooth, false));
  // Counted against OBJ, as `korvel mesh` checks a mesh.
  CheckCount(input, profile, ExportFormat::Obj);
  Mesh mesh;
  {
    py::gil_scoped_release release;
    // The export options come from the shaped input and the caps and exact flags, as the command
    // line derives them.
    const ExportOptions options = ExportOptionsFor(input, {.Caps = caps, .Exact = exact});
    mesh = SurfaceMesh(MapGrid(input.Points, input.Grid), options.Mesh);
  }
  // An empty triangle list raises ValueError with kNoSurfaceReason.
  if (mesh.Triangles.empty()) throw py::value_error(kNoSurfaceReason);
  // Positions, normals and texture coordinates each have their own count, and every triangle
  // corner indexes all three separately, hence three index tables of the same (t, 3) shape.
  auto vertices = Table<double>(mesh.Positions.size(), 3), normals = Table<double>(mesh.Normals.size(), 3);
  auto uvs = Table<double>(mesh.TexCoords.size(), 2);
  auto triangles = Table<uint32_t>(mesh.Triangles.size(), 3), normalIndices = Table<uint32_t>(mesh.Triangles.size(), 3);
  auto uvIndices = Table<uint32_t>(mesh.Triangles.size(), 3);
  auto v = vertices.mutable_unchecked<2>(), n = normals.mutable_unchecked<2>(), t = uvs.mutable_unchecked<2>();
  for (py::ssize_t k = 0; k < v.shape(0); ++k) {
    const Vec3& p = mesh.Positions[static_cast<size_t>(k)];
    v(k, 0) = p.X, v(k, 1) = p.Y, v(k, 2) = p.Z;
  }
  for (py::ssize_t k = 0; k < n.shape(0); ++k) {
    const Vec3& p = mesh.Normals[static_cast<size_t>(k)];
    n(k, 0) = p.X, n(k, 1) = p.Y, n(k, 2) = p.Z;
  }
  for (py::ssize_t k = 0; k < t.shape(0); ++k) {
    t(k, 0) = mesh.TexCoords[static_cast<size_t>(k)].U;
    t(k, 1) = mesh.TexCoords[static_cast<size_t>(k)].V;
  }
  auto tri = triangles.mutable_unchecked<2>(), ni = normalIndices.mutable_unchecked<2>(), ui = uvIndices.mutable_unchecked<2>();
  // Each corner's three indices go into the matching cell of the three index tables.
  for (py::ssize_t k = 0; k < tri.shape(0); ++k)
    for (py::ssize_t c = 0; c < 3; ++c) {
      const MeshCorner& corner = mesh.Triangles[static_cast<size_t>(k)][static_cast<size_t>(c)];
      tri(k, c) = corner.Position, ni(k, c) = corner.Normal, ui(k, c) = corner.TexCoord;
    }
  py::dict result;
  result["vertices"] = vertices;
  result["triangles"] = triangles;
  result["uvs"] = uvs;
  result["normals"] = normals;
  result["uv_indices"] = uvIndices;
  result["normal_indices"] = normalIndices;
  // The grid size the mesh was built on.
  result["rows"] = mesh.Rows;
  result["columns"] = mesh.Columns;
  return result;
}

// The format a write names: the one asked for, else the path's extension; the command line's check that
// the two agree.
ExportFormat WriteFormat(const std::string& path, const std::optional<std::string>& name) {
  // An explicit format name wins over the extension.
  std::optional<ExportFormat> format = name ? ExportFormatNamed(*name) : ExportFormatOfPath(QString::fromStdString(path));
  // An unknown name and a path with no known extension get different messages.
  if (!format && name)
    throw py::value_error("format must be one of bmp, png, png16, exr, obj, ply, glb: got " + *name);
  if (!format)
    throw py::value_error(path + ": the extension names no format; use .bmp, .png, .exr, .obj, .ply or .glb, or format=");
  // A name and an extension that disagree are refused as the command line refuses them.
  if (const std::optional<std::string> problem = FormatExtensionProblem(path, *format)) throw py::value_error(*problem);
  return *format;
}

// Any curve other than Smooth is reported as polyline.
const char* CurveName(ProfileCurve curve) { return curve == ProfileCurve::Smooth ? "smooth" : "polyline"; }

// 0 marks the default grid and is shown as None: rows 0 gives None, rows 16 gives 16.
py::object OrNone(int value) { return value == 0 ? py::object(py::none()) : py::object(py::int_(value)); }

}  // namespace

PYBIND11_MODULE(korvel, m) {
  // The module docstring, as Python's help() shows it.
  m.doc() = R"(KORVEL's surfaces of revolution from Python, on the same core as the korvel command.

A profile is up to 64 points (X from the axis, 0 to 127; Y down the canvas, 0 to 255). Every function
takes a korvel.Profile (from korvel.read, carrying its map's grid) or an (n, 2) array of points.
Arrays come back in model space (Y up, canvas pixels) and maps with row 0 on top, as the files store
them. Failures raise ValueError (the input or options) or OSError (the file system), with the command
line's messages.)";

  py::class_<Profile>(m, "Profile", "Points with the grid their input carried (rows, columns, curve).")
      .def(py::init([](const py::object& points, std::optional<long long> rows, std::optional<long long> columns,
                       const std::string& curve) {
             // The curve name is checked before rows, columns and points.
             if (curve != "polyline" && curve != "smooth") throw py::value_error("curve must be 'polyline' or 'smooth': got " + curve);
             // None becomes 0 through value_or, the default grid's marker, so Profile(points)
             // matches bare points.
             const GridOptions grid{WholeNumber(rows, "--rows", kMinGridRows, kMaxGridRows).value_or(0),
                                    WholeNumber(columns, "--columns", kMinGridColumns, kMaxGridColumns).value_or(0),
                                    curve == "smooth" ? ProfileCurve::Smooth : ProfileCurve::Polyline};
             // A Profile made in Python is a document with no path.
             return Profile{PointsOf(points), grid, ProfileFileKind::Document, {}};
           }),
           py::arg("points"), py::arg("rows") = py::none(), py::arg("columns") = py::none(), py::arg("curve") = "polyline",
           "A profile of points (an (n, 2) array) on a grid: rows and columns None for the default map's.")
      .def_property_readonly("points", [](const Profile& p) { return PointArray(p.Points); },
                             "The points in profile order, an (n, 2) int64 array of X, Y canvas pixels.")
      .def_property_readonly("rows", [](const Profile& p) { return OrNone(p.Grid.Rows); },
                             "The map's rows, or None: one row per point.")
      .def_property_readonly("columns", [](const Profile& p) { return OrNone(p.Grid.Columns); },
                             "The map's columns, or None: the default map's 64 summed angles.")
      .def_property_readonly("curve", [](const Profile& p) { return CurveName(p.Grid.Curve); },
                             "'polyline' or 'smooth': the curve rows are sampled along.")
      .def_property_readonly("kind", [](const Profile& p) { return p.Kind == ProfileFileKind::Document ? "document" : "map"; },
                             "'document' (profile documents and text) or 'map' (a map KORVEL wrote).")
      .def_property_readonly("path", [](const Profile& p) { return p.Path.toStdString(); },
                             "The file it was read from; '' for a profile made in Python.")
      .def("__len__", [](const Profile& p) { return p.Points.size(); })
      .def("__repr__", [](const Profile& p) {
        // For example "korvel.Profile(3 points, rows=None, columns=None, curve='polyline')".
        return "korvel.Profile(" + std::to_string(p.Points.size()) + " points, rows=" + py::repr(OrNone(p.Grid.Rows)).cast<std::string>() +
               ", columns=" + py::repr(OrNone(p.Grid.Columns)).cast<std::string>() + ", curve='" + CurveName(p.Grid.Curve) + "')";
      });

  m.def(
      "read",
      [](const py::object& pathObject) {
        // Converted before the GIL is released, since PathOf calls into Python.
        const QString path = PathOf(pathObject);
        std::variant<ShapedInput, QString> read;
        {
          py::gil_scoped_release release;
          // Empty shaping options: the file is returned as it reads, not reshaped.
          read = ReadShapedFile(path, {});
        }
        if (const QString* problem = std::get_if<QString>(&read)) {
          const QFileInfo file(path);
          // A path that is missing, unreadable or a directory raises OSError; a file read but
          // refused raises ValueError.
          if (!file.exists() || !file.isReadable() || file.isDir()) RaiseOsError(*problem);
          throw py::value_error(problem->toStdString());
        }
        // The path is kept so later refusals name the file.
        return ProfileFrom(std::move(std::get<ShapedInput>(read)), path);
      },
      py::arg("path"),
      R"(Reads any input korvel reads: a profile document, profile text, or a map KORVEL wrote (BMP, PNG,
16-bit PNG, EXR) with its sidecar PATH.json and normal map when they are there. Returns a korvel.Profile.)");

  m.def(
      "texture",
      [](const py::object& points) {
        const Profile profile = ProfileOf(points);
        // Default shaping, so the points are taken as they are; the count is checked as a BMP
        // would be.
        const ShapedInput input = Shaped(profile, {});
        CheckCount(input, profile, ExportFormat::Bmp);
        const SurfaceGrid grid = MapGrid(input.Points, input.Grid);
        const PositionTexels texels(grid);
        // Height rows of Width texels, 3 bytes each; rowSize is one row's bytes, e.g. 192 for 64
        // columns.
        py::array_t<uint8_t> image({static_cast<py::ssize_t>(texels.Height()), static_cast<py::ssize_t>(texels.Width()), py::ssize_t{3}});
        const auto rowSize = static_cast<size_t>(3 * texels.Width());
        uint8_t* data = image.mutable_data();
        // Released only after the array exists; each Row call fills its own slice of the buffer.
        py::gil_scoped_release release;
        for (int row = 0; row < texels.Height(); ++row)
          texels.Row(row, std::span<uint8_t>(data + static_cast<size_t>(row) * rowSize, rowSize));
        return image;
      },
      py::arg("points"),
      R"(The 8-bit position map: a uint8 (rows, 64, 3) array of R, G, B, equal to the pixels of the BMP that
`korvel texture` writes (row 0 on top holds the last point). The default map takes 2, 4, 8, 16, 32 or 64
points; a profile read from a map keeps that map's grid.)");

  // The same template serves both exact maps, differing only in the texel type.
  m.def("position_map", &ExactMap<PositionTexels>, py::arg("points"), py::arg("rows") = py::none(),
        py::arg("columns") = py::none(), py::arg("smooth") = false,
        R"(The unrounded surface point of every texel: a float64 (rows, columns, 3) array of x, y, z in model
space, row 0 on top. rows, columns and smooth are `--rows`, `--columns` and `--smooth [N]` (True or a
count); None keeps what the profile carried (one row per point, 64 columns).)");

  m.def("normal_map", &ExactMap<NormalTexels>, py::arg("points"), py::arg("rows") = py::none(),
        py::arg("columns") = py::none(), py::arg("smooth") = false,
        R"(The unit outward normal of every texel: a float64 (rows, columns, 3) array, as position_map.)");

  m.def("mesh", &MeshArrays, py::arg("points"), py::arg("rows") = py::none(), py::arg("columns") = py::none(),
        py::arg("caps") = false, py::arg("exact") = false, py::arg("smooth") = false,
        R"(The mesh `korvel mesh` writes, as a dict of arrays: vertices (v, 3) float64, triangles (t, 3)
uint32 indices into vertices (counter-clockwise seen from outside), uvs (u, 2) float64 at texel centres
(v counted from the top row), uv_indices (t, 3), normals (n, 3) float64 unit outward, normal_indices
(t, 3), and the grid's rows and columns. caps closes ends off the axis; exact keeps unrounded positions
on the default grid, whose mesh is otherwise what its 8-bit map decodes to.)");

  m.def(
      "smooth",
      [](const py::object& points, std::optional<long long> count) {
        const Profile profile = ProfileOf(points);
        // Without a count smoothing is passed as True, the default count; with one it goes through
        // the --smooth check, 2 to kMaxPoints.
        return ProfileFrom(Shaped(profile, Shaping(std::nullopt, std::nullopt, count ? py::object(py::int_(*count)) : py::object(py::bool_(true)), false)),
                           profile.Path);
      },
      py::arg("points"), py::arg("count") = py::none(),
      R"(`--smooth [N]`: the smooth curve through the points, count points (2 to 64; None: the smallest of
2, 4, ... 64 not below 2n - 1) rounded to whole pixels. A profile with rows keeps its points and samples
its rows along the curve instead. Returns a korvel.Profile.)");

  m.def(
      "resample",
      [](const py::object& points) {
        const Profile profile = ProfileOf(points);
        // Resampling on and smoothing off, leaving the grid as the profile carried it.
        return ProfileFrom(Shaped(profile, Shaping(std::nullopt, std::nullopt, py::bool_(false), true)), profile.Path);
      },
      py::arg("points"),
      R"(`--resample`: the polyline sampled by arc length to the next count a texture holds (2, 4, ... 64).
Returns a korvel.Profile.)");

  m.def(
      "write",
      [](const py::object& pathObject, const py::object& points, const std::optional<std::string>& format, bool sidecar,
         bool normals, bool caps, bool exact, std::optional<long long> rows, std::optional<long long> columns,
         const py::object& smooth, bool resample) {
        const QString path = PathOf(pathObject);
        // The format is settled before the points are read, so a bad path or format name is
        // reported first.
        const ExportFormat chosen = WriteFormat(path.toStdString(), format);
        const ShapingOptions shaping = Shaping(rows, columns, smooth, resample);
        const Profile profile = ProfileOf(points);
        const ShapedInput input = Shaped(profile, shaping);
        OutputResult result;
        {
          py::gil_scoped_release release;
          result = WriteShapedInput(input, profile.Path, chosen, path, {sidecar, normals, caps, exact});
        }
        // Refused raises ValueError, Failed raises OSError; any other status returns None.
        if (result.Status == OutputStatus::Refused) throw py::value_error(result.Message.toStdString());
        if (result.Status == OutputStatus::Failed) RaiseOsError(result.Message);
      },
      py::arg("path"), py::arg("points"), py::arg("format") = py::none(), py::kw_only(), py::arg("sidecar") = false,
      py::arg("normals") = false, py::arg("caps") = false, py::arg("exact") = false, py::arg("rows") = py::none(),
      py::arg("columns") = py::none(), py::arg("smooth") = false, py::arg("resample") = false,
      R"(Writes the profile to path, byte for byte what `korvel texture` (bmp, png, png16, exr) or
`korvel mesh` (obj, ply, glb) writes with the same options: format (default: the path's extension),
sidecar, normals, caps, exact, rows, columns, smooth (True or a count) and resample. A map and its
companions land together or not at all; companions not asked for are removed.)");

  m.def(
      "sidecar",
      [](const py::object& pathObject, const py::object& points, const std::optional<std::string>& format, bool normals,
         std::optional<long long> rows, std::optional<long long> columns, const py::object& smooth, bool resample) {
        const QString path = PathOf(pathObject);
        const ExportFormat chosen = WriteFormat(path.toStdString(), format);
        // Only texture formats have a sidecar; a mesh format is refused before any shaping.
        if (!FormatInfo(chosen).IsTexture) throw py::value_error(path.toStdString() + ": a mesh has no sidecar");
        const Profile profile = ProfileOf(points);
        const ShapedInput input = Shaped(profile, Shaping(rows, columns, smooth, resample));
        CheckCount(input, profile, chosen);
        // Options {true, normals} are built as write builds them with sidecar=True, so the text
        // matches what write would put beside the map.
        const QByteArray text =
            SidecarText(input.Points, MapGrid(input.Points, input.Grid), chosen, path, ExportOptionsFor(input, {true, normals}));
        // The JSON text is parsed by Python's json.loads into a dict; nothing is written to disk.
        return py::module_::import("json").attr("loads")(py::str(text.constData(), static_cast<size_t>(text.size())));
      },
      py::arg("path"), py::arg("points"), py::arg("format") = py::none(), py::kw_only(), py::arg("normals") = false,
      py::arg("rows") = py::none(), py::arg("columns") = py::none(), py::arg("smooth") = false,
      py::arg("resample") = false,
      R"(The sidecar write(path, points, ..., sidecar=True) puts beside the map, as a dict: how to decode
the map's channels, its grid and its normal map. Writes nothing.)");
}
