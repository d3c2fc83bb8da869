"""The Python module against the korvel command: every output byte for byte, every refusal word for word."""

import ast
import filecmp
import inspect
import json
import os
import re
import subprocess
from pathlib import Path

import korvel
import numpy as np
import pytest

KORVEL = os.environ["KORVEL_BINARY"]
SOURCE = Path(os.environ["KORVEL_SOURCE_DIR"])
STUB = Path(korvel.__file__).with_name("korvel.pyi")

# Six points (no BMP holds them as they are), drawn as clicks with comments.
TEXT_PROFILE = "12 250  # a click\n48 232\n56 170\n34 110\n40 50\n52 8\n"


def run(*arguments, cwd):
    """korvel's exit code and its one message without the "korvel: " and the usage hint."""
    done = subprocess.run([KORVEL, *map(str, arguments)], cwd=cwd, capture_output=True, text=True)
    message = re.sub(r" \(see korvel \w+ --help\)$", "", done.stderr.strip().removeprefix("korvel: "))
    return done.returncode, message


@pytest.fixture(scope="module")
def inputs(tmp_path_factory):
    """name -> path of every input kind: the sample documents, profile text and maps the command wrote."""
    folder = tmp_path_factory.mktemp("inputs")
    paths = {p.stem: p for p in sorted((SOURCE / "examples" / "profiles").glob("*.korvel"))}
    paths["text"] = folder / "clicks.txt"
    paths["text"].write_text(TEXT_PROFILE)
    maps = {
        "map8": ["vase.png", "--sidecar"],
        "map16": ["vase16.png", "--format", "png16"],
        "mapexr": ["vase.exr", "--normals"],
        "gridmap": ["grid.exr", "--rows", "40", "--columns", "96", "--smooth", "--sidecar"],
    }
    for name, (output, *options) in maps.items():
        assert run("texture", paths["vase"], "-o", folder / output, *options, cwd=folder) == (0, "")
        paths[name] = folder / output
    return paths


SHAPINGS = {
    "as read": {},
    "rows": {"rows": 33},
    "columns and smooth": {"columns": 17, "smooth": True},
    "smooth count": {"smooth": 16},
    "resample": {"resample": True},
}
OUTPUTS = {
    "bmp": ("map.bmp", {}),
    "png": ("map.png", {"sidecar": True}),
    "png16": ("map.png", {"format": "png16", "sidecar": True, "normals": True}),
    "exr": ("map.exr", {"sidecar": True, "normals": True}),
    "obj": ("mesh.obj", {"caps": True}),
    "ply": ("mesh.ply", {"exact": True}),
    "glb": ("mesh.glb", {"caps": True, "exact": True}),
}


def command_line(output, keywords):
    """The command and options korvel.write's keywords stand for."""
    command = ["mesh"] if Path(output).suffix in (".obj", ".ply", ".glb") else ["texture"]
    for key, value in keywords.items():
        if value is True:
            command.append(f"--{key}")
        elif value is not False:
            command += [f"--{key}", str(value)]
    return command


@pytest.mark.parametrize("shaping", SHAPINGS)
@pytest.mark.parametrize("output", OUTPUTS)
def test_writes_what_the_command_line_writes(inputs, tmp_path, shaping, output):
    name, options = OUTPUTS[output]
    keywords = {**options, **SHAPINGS[shaping]}
    for key, source in inputs.items():
        by_cli, by_python = tmp_path / key / "cli", tmp_path / key / "python"
        by_cli.mkdir(parents=True)
        by_python.mkdir()
        command = command_line(name, keywords)
        code, message = run(command[0], source, "-o", by_cli / name, *command[1:], cwd=tmp_path)
        try:
            korvel.write(by_python / name, korvel.read(source), **keywords)
        except ValueError as error:
            assert (code, str(error)) == (1, message), key
            continue
        assert code == 0, f"{key}: python wrote what korvel refused: {message}"
        written = sorted(p.name for p in by_cli.iterdir())
        assert sorted(p.name for p in by_python.iterdir()) == written, key
        match, mismatch, errors = filecmp.cmpfiles(by_cli, by_python, written, shallow=False)
        assert not mismatch and not errors, f"{key}: {mismatch} differ"


def test_points_made_in_python_write_as_a_document_does(tmp_path):
    points = np.array([[0, 240], [40, 240], [70, 192], [50, 100], [60, 20], [0, 20], [3, 5], [9, 9]])
    (tmp_path / "p.korvel").write_text("".join(f"{x} {y}\n" for x, y in points))
    assert run("texture", "p.korvel", "-o", "cli.exr", "--sidecar", "--rows", "20", cwd=tmp_path) == (0, "")
    korvel.write(tmp_path / "py.exr", points, sidecar=True, rows=20)
    assert (tmp_path / "py.exr").read_bytes() == (tmp_path / "cli.exr").read_bytes()
    sidecar = json.loads((tmp_path / "py.exr.json").read_text())
    assert sidecar == json.loads((tmp_path / "cli.exr.json").read_text().replace("cli.exr", "py.exr"))
    assert korvel.sidecar(tmp_path / "py.exr", points, rows=20) == sidecar


def bmp_pixels(path):
    """A 24-bit bottom-up BMP's pixels as a (rows, columns, 3) RGB array, top row first."""
    data = path.read_bytes()
    offset, width, height = (int.from_bytes(data[at:at + 4], "little", signed=True) for at in (10, 18, 22))
    stride = (3 * width + 3) // 4 * 4
    rows = np.frombuffer(data, np.uint8, stride * height, offset).reshape(height, stride)[:, :3 * width]
    return rows.reshape(height, width, 3)[::-1, :, ::-1]


def test_arrays_have_their_shapes_and_types(inputs, tmp_path):
    cup = korvel.read(inputs["cup"])
    n = len(cup)
    assert cup.points.dtype == np.int64 and cup.points.shape == (n, 2) and cup.kind == "document"
    assert cup.rows is None and cup.columns is None and cup.curve == "polyline"

    texture = korvel.texture(cup)
    assert texture.dtype == np.uint8 and texture.shape == (n, 64, 3)
    korvel.write(tmp_path / "cup.bmp", cup)
    np.testing.assert_array_equal(texture, bmp_pixels(tmp_path / "cup.bmp"))

    # Each texel is its exact point rounded: x = R - 128, y = 255 - B, z = G - 128.
    exact = korvel.position_map(cup)
    assert exact.dtype == np.float64 and exact.shape == (n, 64, 3)
    decoded = np.stack([texture[..., 0] - 128.0, 255.0 - texture[..., 2], texture[..., 1] - 128.0], axis=-1)
    assert np.abs(exact - decoded).max() <= 0.5 + 1e-9

    grid = korvel.read(inputs["gridmap"])
    assert (grid.kind, grid.rows, grid.columns, grid.curve) == ("map", 40, 96, "smooth")
    assert korvel.position_map(grid).shape == (40, 96, 3)
    assert korvel.position_map(cup, rows=7, columns=5, smooth=True).shape == (7, 5, 3)
    normals = korvel.normal_map(grid)
    assert normals.dtype == np.float64 and normals.shape == (40, 96, 3)
    np.testing.assert_allclose(np.linalg.norm(normals, axis=-1), 1.0, atol=1e-12)

    mesh = korvel.mesh(cup, caps=True, exact=True)
    assert (mesh["rows"], mesh["columns"]) == (n, 64)
    for key, dtype, width in [("vertices", np.float64, 3), ("normals", np.float64, 3), ("uvs", np.float64, 2),
                              ("triangles", np.uint32, 3), ("uv_indices", np.uint32, 3), ("normal_indices", np.uint32, 3)]:
        assert mesh[key].dtype == dtype and mesh[key].ndim == 2 and mesh[key].shape[1] == width, key
    assert len(mesh["triangles"]) == len(mesh["uv_indices"]) == len(mesh["normal_indices"])
    assert mesh["triangles"].max() == len(mesh["vertices"]) - 1
    # The vertices are the ones `korvel mesh --exact` writes, in its order.
    assert run("mesh", inputs["cup"], "-o", "cup.obj", "--exact", "--caps", cwd=tmp_path) == (0, "")
    obj = [line.split()[1:] for line in (tmp_path / "cup.obj").read_text().splitlines() if line.startswith("v ")]
    np.testing.assert_allclose(mesh["vertices"], np.array(obj, dtype=float), atol=1e-6)

    assert len(korvel.resample(korvel.read(inputs["text"]))) == 8
    smooth = korvel.smooth(cup, 32)
    assert len(smooth) == 32 and smooth.points[0].tolist() == cup.points[0].tolist()
    kept = korvel.smooth(grid)  # rows carried: the points stay, the rows follow the curve
    assert kept.points.tolist() == grid.points.tolist() and kept.curve == "smooth" and kept.rows == 40


def test_profiles_made_in_python_carry_their_grid():
    profile = korvel.Profile([[0, 200], [50, 150], [20, 30]], rows=12, columns=5)
    assert (profile.rows, profile.columns, profile.curve, profile.path) == (12, 5, "polyline", "")
    assert korvel.position_map(profile).shape == (12, 5, 3)
    assert "3 points, rows=12, columns=5" in repr(profile)


def command_refusal(tmp_path, *arguments):
    code, message = run(*arguments, cwd=tmp_path)
    assert code != 0 and message
    return message


def test_refusals_carry_the_command_lines_message(inputs, tmp_path):
    (tmp_path / "bad.korvel").write_text("# KORVEL profile 1\n10 20\n200 30\n")
    (tmp_path / "five.korvel").write_text("10 20\n30 40\n50 60\n40 80\n20 100\n")
    (tmp_path / "axis.korvel").write_text("0 20\n0 40\n")
    (tmp_path / "one.korvel").write_text("10 20\n")
    (tmp_path / "folder.korvel").mkdir()
    five = korvel.read(tmp_path / "five.korvel")
    cases = [
        (OSError, lambda: korvel.read("missing.korvel"), ["texture", "missing.korvel", "-o", "x.bmp"]),
        (OSError, lambda: korvel.read(tmp_path / "folder.korvel"), ["texture", tmp_path / "folder.korvel", "-o", "x.bmp"]),
        (ValueError, lambda: korvel.read(tmp_path / "bad.korvel"), ["texture", tmp_path / "bad.korvel", "-o", "x.bmp"]),
        (ValueError, lambda: korvel.texture(five), ["texture", tmp_path / "five.korvel", "-o", "x.bmp"]),
        (ValueError, lambda: korvel.write(tmp_path / "x.bmp", five), ["texture", tmp_path / "five.korvel", "-o", "x.bmp"]),
        (ValueError, lambda: korvel.resample(korvel.read(tmp_path / "one.korvel")),
         ["texture", tmp_path / "one.korvel", "-o", "x.bmp", "--resample"]),
        (ValueError, lambda: korvel.smooth(five, 1), ["texture", tmp_path / "five.korvel", "-o", "x.exr", "--smooth", "1"]),
        (ValueError, lambda: korvel.position_map(five, rows=1), ["texture", tmp_path / "five.korvel", "-o", "x.exr", "--rows", "1"]),
        (ValueError, lambda: korvel.mesh(five, columns=5000), ["mesh", tmp_path / "five.korvel", "-o", "x.obj", "--columns", "5000"]),
        (ValueError, lambda: korvel.write(tmp_path / "x.exr", five, rows=9, smooth=8),
         ["texture", tmp_path / "five.korvel", "-o", "x.exr", "--rows", "9", "--smooth", "8"]),
        (ValueError, lambda: korvel.write(tmp_path / "x.exr", five, resample=True, smooth=True),
         ["texture", tmp_path / "five.korvel", "-o", "x.exr", "--resample", "--smooth"]),
        (ValueError, lambda: korvel.write("x.png", five, format="exr"),
         ["texture", tmp_path / "five.korvel", "-o", "x.png", "--format", "exr"]),
        (OSError, lambda: korvel.write(tmp_path / "no" / "x.exr", five),
         ["texture", tmp_path / "five.korvel", "-o", tmp_path / "no" / "x.exr"]),
        (OSError, lambda: korvel.write(tmp_path / "x.obj", korvel.read(tmp_path / "axis.korvel")),
         ["mesh", tmp_path / "axis.korvel", "-o", tmp_path / "x.obj"]),
        (ValueError, lambda: korvel.write(tmp_path / "x.obj", korvel.read(tmp_path / "one.korvel")),
         ["mesh", tmp_path / "one.korvel", "-o", tmp_path / "x.obj"]),
    ]
    for kind, call, arguments in cases:
        with pytest.raises(kind) as raised:
            call()
        assert str(raised.value) == command_refusal(tmp_path, *arguments), arguments
    assert not any(tmp_path.glob("x.*")), "a refused write left a file"

    # Where the command line has no words of its own: the mesh function and arrays made in Python.
    with pytest.raises(ValueError, match=r"^the profile makes no surface"):
        korvel.mesh(korvel.read(tmp_path / "axis.korvel"))
    for points, message in [([[1, 2, 3]], "an \\(n, 2\\) array"), ([[128, 0], [0, 0]], r"points\[0\]: X must be 0 to 127"),
                            ([[0, 0], [0, 256]], r"points\[1\]: Y must be 0 to 255"), ([[0.5, 2], [1, 1]], "whole"),
                            ([[1, 1]] * 65, "more than 64 points"), ([[1, 1], [2, 2], [3, 3]], "Only binary size")]:
        with pytest.raises(ValueError, match=message):
            korvel.texture(np.array(points))
    with pytest.raises(ValueError, match="format must be one of"):
        korvel.write(tmp_path / "x.exr", five, format="tiff")
    with pytest.raises(ValueError, match="the extension names no format"):
        korvel.write(tmp_path / "x.tif", five)


def test_help_teaches_the_whole_api():
    """Every function has a docstring, and the stub declares exactly what the module has."""
    public = {name for name in dir(korvel) if not name.startswith("_")}
    stub = STUB.read_text()
    declared = set(re.findall(r"^(?:def|class) (\w+)", stub, re.M))
    assert public == declared
    for name in public:
        assert inspect.getdoc(getattr(korvel, name)), name
    # Each function's parameters, in order, as pybind11's signature line and the stub give them.
    for function in ast.parse(stub).body:
        if isinstance(function, ast.FunctionDef):
            signature = re.match(rf"{function.name}\((.*?)\) ->", korvel.__dict__[function.name].__doc__).group(1)
            stubbed = [a.arg for a in function.args.args] + ["*"] * bool(function.args.kwonlyargs) + \
                      [a.arg for a in function.args.kwonlyargs]
            assert re.findall(r"(\w+): |(\*)", signature) and [a or b for a, b in re.findall(r"(\w+): |(\*)", signature)] \
                == stubbed, function.name
    assert "korvel.Profile" in korvel.__doc__


def test_the_example_writes_what_the_command_writes(tmp_path):
    example = SOURCE / "examples" / "python" / "batch_maps.py"
    done = subprocess.run(["/usr/bin/python3", example, SOURCE / "examples" / "profiles", tmp_path / "maps"],
                          capture_output=True, text=True, check=True)
    samples = sorted((SOURCE / "examples" / "profiles").glob("*.korvel"))
    assert [line.split(":")[0] for line in done.stdout.splitlines()] == [p.stem for p in samples]
    for sample in samples:
        assert run("texture", sample, "-o", f"{sample.stem}.exr", "--rows", "48", "--columns", "96", "--smooth",
                   "--sidecar", "--normals", cwd=tmp_path) == (0, "")
        for suffix in (".exr", ".exr.json", ".normal.exr"):
            assert (tmp_path / "maps" / (sample.stem + suffix)).read_bytes() == (tmp_path / (sample.stem + suffix)).read_bytes()
