// Shows the surface of revolution a KORVEL position map describes, rebuilt on the GPU from the map alone
// and lit like KORVEL's shaded preview. The map and its sidecar come from this folder (?map=NAME.json
// names the sidecar; by default the one the page's <body data-map> names) or are dropped on the page.
// ?yaw=, ?pitch= and ?distance= set the view, as KORVEL's preview measures it.
// Maps are decoded here, not by the browser's image decoder, which flattens 16-bit PNGs to 8 bits and
// may convert colours: 8-bit BMP, 8-bit and 16-bit PNG, and float OpenEXR (uncompressed, ZIP or ZIPS).
"use strict";

// KORVEL's preview: camera and lighting (linear colours, written as they are).
const kOrbitTarget = [0, 127.5, 0];
const kFrameRadius = 180;  // the sphere around the target that holds every surface a profile can make
const kVerticalFieldOfView = 35;
const kMaxPitch = 89;
const kMinDistance = 0.35;
const kMaxDistance = 4;
const kDegreesPerPixel = 0.5;
const kZoomPerWheelStep = 1.15;
const kLighting = {
  towardKeyLight: [-0.48, 0.64, 0.60],
  towardFillLight: [0.48, -0.36, -0.80],
  keyLightColour: [0.78, 0.76, 0.70],
  fillLightColour: [0.30, 0.32, 0.38],
  ambientColour: [0.16, 0.17, 0.20],
  surfaceColour: [0.86, 0.74, 0.58],
};
const kBackgroundColour = [0.16, 0.17, 0.19];

// ---- Decoding: every format to its stored values, RGB per texel, top row first, as they are in the file.

class MapError extends Error {}

async function Inflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function Ascii(bytes, from, count) {
  return String.fromCharCode(...bytes.subarray(from, from + count));
}

async function DecodePng(bytes) {
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let width = 0, height = 0, depth = 0, colourType = 0, interlace = 0;
  const compressed = [];
  for (let at = 8; at + 8 <= bytes.length;) {
    const length = data.getUint32(at);
    const type = Ascii(bytes, at + 4, 4);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.getUint32(at + 8);
      height = data.getUint32(at + 12);
      [depth, colourType] = [body[8], body[9]];
      interlace = body[12];
    } else if (type === "IDAT") {
      compressed.push(body);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[colourType];
  if (!channels || (depth !== 8 && depth !== 16) || interlace !== 0)
    throw new MapError("only 8-bit and 16-bit RGB or RGBA PNGs without interlacing are position maps");
  const raw = await Inflate(new Uint8Array(await new Blob(compressed).arrayBuffer()));
  const sampleBytes = depth / 8;
  const pixelBytes = channels * sampleBytes;
  const stride = width * pixelBytes;
  if (raw.length < height * (stride + 1)) throw new MapError("the PNG's image data is cut short");
  // Undo each row's filter in place, against the row above (already unfiltered).
  const rows = new Uint8Array(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let i = 0; i < stride; ++i) {
      const left = i >= pixelBytes ? rows[out + i - pixelBytes] : 0;
      const up = y > 0 ? rows[out - stride + i] : 0;
      const upLeft = y > 0 && i >= pixelBytes ? rows[out - stride + i - pixelBytes] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      } else if (filter !== 0) throw new MapError("the PNG has an unknown row filter");
      rows[out + i] = (line[i] + predicted) & 0xff;
    }
  }
  const values = new Float32Array(width * height * 3);
  for (let texel = 0; texel < width * height; ++texel) {
    for (let c = 0; c < 3; ++c) {
      const at = texel * pixelBytes + c * sampleBytes;
      values[texel * 3 + c] = depth === 16 ? (rows[at] << 8) | rows[at + 1] : rows[at];
    }
  }
  return { width, height, values };
}

function DecodeBmp(bytes) {
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const pixels = data.getUint32(10, true);
  const width = data.getInt32(18, true);
  const storedHeight = data.getInt32(22, true);
  if (data.getUint16(28, true) !== 24 || data.getUint32(30, true) !== 0)
    throw new MapError("only 24-bit uncompressed BMPs are position maps");
  const height = Math.abs(storedHeight);
  const stride = Math.ceil((width * 3) / 4) * 4;
  if (pixels + height * stride > bytes.length) throw new MapError("the BMP's pixels are cut short");
  const values = new Float32Array(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const line = pixels + (storedHeight > 0 ? height - 1 - y : y) * stride;  // bottom-up unless negative
    for (let x = 0; x < width; ++x) {
      const at = line + x * 3;
      values.set([bytes[at + 2], bytes[at + 1], bytes[at]], (y * width + x) * 3);
    }
  }
  return { width, height, values };
}

// Scan-line OpenEXR with float channels named R, G and B, as KORVEL writes it.
async function DecodeExr(bytes) {
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (data.getUint32(4, true) & 0x200) throw new MapError("tiled OpenEXR files are not supported");
  let at = 8;
  const text = () => {
    const end = bytes.indexOf(0, at);
    const value = Ascii(bytes, at, end - at);
    at = end + 1;
    return value;
  };
  let channels = [], compression = -1, window = null;
  for (let name = text(); name !== ""; name = text()) {
    text();  // the attribute's type
    const size = data.getInt32(at, true);
    const end = (at += 4) + size;
    if (name === "channels") {
      for (let channel = text(); channel !== ""; channel = text()) {
        channels.push({ name: channel, type: data.getInt32(at, true) });
        at += 16;
      }
    } else if (name === "compression") {
      compression = bytes[at];
    } else if (name === "dataWindow") {
      window = [0, 4, 8, 12].map((offset) => data.getInt32(at + offset, true));
    }
    at = end;
  }
  const order = ["R", "G", "B"].map((name) => channels.findIndex((channel) => channel.name === name));
  if (order.includes(-1) || channels.some((channel) => channel.type !== 2))
    throw new MapError("the OpenEXR map needs float (32-bit) channels R, G and B and no others of another type");
  const linesPerBlock = { 0: 1, 2: 1, 3: 16 }[compression];
  if (!linesPerBlock || !window) throw new MapError("only uncompressed, ZIPS and ZIP OpenEXR maps are supported");
  const width = window[2] - window[0] + 1;
  const height = window[3] - window[1] + 1;
  const values = new Float32Array(width * height * 3);
  const blocks = Math.ceil(height / linesPerBlock);
  for (let block = 0; block < blocks; ++block) {
    const chunk = Number(data.getBigUint64(at + block * 8, true));
    const firstLine = data.getInt32(chunk, true) - window[1];
    const size = data.getInt32(chunk + 4, true);
    const lines = Math.min(linesPerBlock, height - firstLine);
    const expected = lines * width * channels.length * 4;
    let plain = bytes.subarray(chunk + 8, chunk + 8 + size);
    if (compression !== 0 && size < expected) {
      const packed = await Inflate(plain);
      // Undo the predictor, then interleave the two halves back.
      for (let i = 1; i < packed.length; ++i) packed[i] = (packed[i - 1] + packed[i] - 128) & 0xff;
      plain = new Uint8Array(packed.length);
      const half = (packed.length + 1) >> 1;
      for (let i = 0; i < packed.length; ++i) plain[i] = i % 2 === 0 ? packed[i >> 1] : packed[half + (i >> 1)];
    }
    const floats = new DataView(plain.buffer, plain.byteOffset, plain.byteLength);
    // Each line holds every channel's row in turn, channels in the header's (alphabetical) order.
    for (let line = 0; line < lines; ++line) {
      for (let c = 0; c < 3; ++c) {
        const row = (line * channels.length + order[c]) * width * 4;
        for (let x = 0; x < width; ++x)
          values[((firstLine + line) * width + x) * 3 + c] = floats.getFloat32(row + x * 4, true);
      }
    }
  }
  return { width, height, values };
}

async function DecodeMap(bytes) {
  if (bytes[0] === 0x89 && Ascii(bytes, 1, 3) === "PNG") return DecodePng(bytes);
  if (Ascii(bytes, 0, 2) === "BM") return DecodeBmp(bytes);
  if (bytes.length > 8 && new DataView(bytes.buffer, bytes.byteOffset).getUint32(0, true) === 20000630)
    return DecodeExr(bytes);
  throw new MapError("the map is neither a PNG, a BMP nor an OpenEXR file");
}

// The uniforms that turn stored values into model space: axis = offset + scale * stored, per channel.
function Decoding(sidecar, image) {
  if (image.width !== sidecar.width || image.height !== sidecar.height)
    throw new MapError(`the map is ${image.width} x ${image.height}, its sidecar says ${sidecar.width} x ${sidecar.height}`);
  if (sidecar.height < 2) throw new MapError("a map of fewer than two rows has no surface");
  const channelScale = new Float32Array(9);
  const axisOffset = new Float32Array(3);
  for (const channel of sidecar.channels) {
    const c = "RGB".indexOf(channel.channel);
    const axis = "xyz".indexOf(channel.axis);
    if (c < 0 || axis < 0) throw new MapError(`the sidecar names an unknown channel or axis`);
    channelScale[c * 3 + axis] = channel.scale;
    axisOffset[axis] = channel.offset;
  }
  const columns = sidecar.columns || {};
  const angleStep = columns.angle_step ?? 6.28318 / sidecar.width;
  return { channelScale, axisOffset, angleStep };
}

// ---- Camera: the orbit of KORVEL's preview (angles in degrees; distance 1 just fits the frame sphere).

const Radians = (degrees) => (degrees * Math.PI) / 180;
const Clamp = (value, low, high) => Math.min(Math.max(value, low), high);

function ViewFromQuery(query) {
  const number = (name, fallback) => (query.has(name) ? Number(query.get(name)) : fallback);
  return { yaw: number("yaw", 25), pitch: number("pitch", 20), distance: number("distance", 1) };
}

function Subtract(a, b) { return a.map((value, i) => value - b[i]); }
function Dot(a, b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
function Normalized(a) { const length = Math.hypot(...a); return a.map((value) => value / length); }
function Cross(a, b) { return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]; }

// Column-major, as uniformMatrix4fv takes it.
function Multiply(a, b) {
  const product = new Float32Array(16);
  for (let column = 0; column < 4; ++column)
    for (let row = 0; row < 4; ++row)
      for (let k = 0; k < 4; ++k) product[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
  return product;
}

function CameraFor(view, width, height) {
  const aspect = Math.max(width, 1) / Math.max(height, 1);
  const halfTangent = Math.tan(Radians(kVerticalFieldOfView) / 2) * Math.min(aspect, 1);
  const framing = kFrameRadius / Math.sin(Math.atan(halfTangent));
  const distance = Math.max(Clamp(view.distance, kMinDistance, kMaxDistance) * framing, kFrameRadius * 1.05);
  const [yaw, pitch] = [Radians(view.yaw), Radians(Clamp(view.pitch, -kMaxPitch, kMaxPitch))];
  const eye = [
    kOrbitTarget[0] + distance * Math.cos(pitch) * Math.sin(yaw),
    kOrbitTarget[1] + distance * Math.sin(pitch),
    kOrbitTarget[2] + distance * Math.cos(pitch) * Math.cos(yaw),
  ];
  const [near, far] = [distance - kFrameRadius, distance + kFrameRadius];
  const cotangent = 1 / Math.tan(Radians(kVerticalFieldOfView) / 2);
  const projection = [cotangent / aspect, 0, 0, 0, 0, cotangent, 0, 0, 0, 0, -(near + far) / (far - near), -1,
                      0, 0, (-2 * near * far) / (far - near), 0];
  const forward = Normalized(Subtract(kOrbitTarget, eye));
  const side = Normalized(Cross(forward, [0, 1, 0]));
  const up = Cross(side, forward);
  const lookAt = [side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0, side[2], up[2], -forward[2], 0,
                  -Dot(side, eye), -Dot(up, eye), Dot(forward, eye), 1];
  return { viewProjection: Multiply(projection, lookAt), eye };
}

// ---- Drawing.

function Program(gl) {
  const program = gl.createProgram();
  for (const [type, id] of [[gl.VERTEX_SHADER, "position-map-vert"], [gl.FRAGMENT_SHADER, "surface-frag"]]) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, document.getElementById(id).textContent);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
    gl.attachShader(program, shader);
  }
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
  return program;
}

class SurfaceView {
  constructor(canvas, gl, view) {
    this.canvas = canvas;
    this.gl = gl;
    this.homeView = view;
    this.view = { ...view };
    this.program = Program(gl);
    this.texture = gl.createTexture();
    this.vertexArray = gl.createVertexArray();  // empty: the vertex shader reads only the map
    this.map = null;
    this.pending = false;
  }

  Show(image, decoding) {
    const gl = this.gl;
    const limit = gl.getParameter(gl.MAX_TEXTURE_SIZE);
    if (image.width > limit || image.height > limit) throw new MapError(`this GPU takes maps up to ${limit} texels wide`);
    gl.bindTexture(gl.TEXTURE_2D, this.texture);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB32F, image.width, image.height, 0, gl.RGB, gl.FLOAT, image.values);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    this.map = { columns: image.width, rows: image.height, ...decoding };
    this.Draw();
  }

  SetView(view) {
    this.view = view;
    this.Redraw();
  }

  Redraw() {
    if (this.pending) return;
    this.pending = true;
    requestAnimationFrame(() => {
      this.pending = false;
      this.Draw();
    });
  }

  Draw() {
    const { gl, canvas } = this;
    const width = Math.max(1, Math.round(canvas.clientWidth * devicePixelRatio));
    const height = Math.max(1, Math.round(canvas.clientHeight * devicePixelRatio));
    if (canvas.width !== width || canvas.height !== height) [canvas.width, canvas.height] = [width, height];
    gl.viewport(0, 0, width, height);
    gl.clearColor(...kBackgroundColour, 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    if (!this.map) return;
    const camera = CameraFor(this.view, width, height);
    gl.enable(gl.DEPTH_TEST);
    gl.useProgram(this.program);
    const uniform = (name) => gl.getUniformLocation(this.program, name);
    gl.uniformMatrix4fv(uniform("modelViewProjection"), false, camera.viewProjection);
    gl.uniformMatrix3fv(uniform("channelScale"), false, this.map.channelScale);
    gl.uniform3fv(uniform("axisOffset"), this.map.axisOffset);
    gl.uniform1f(uniform("columnAngleStep"), this.map.angleStep);
    gl.uniform3fv(uniform("eyePosition"), camera.eye);
    for (const [name, value] of Object.entries(kLighting)) gl.uniform3fv(uniform(name), value);
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, this.texture);
    gl.uniform1i(uniform("storedMap"), 0);
    gl.bindVertexArray(this.vertexArray);
    gl.drawArrays(gl.TRIANGLES, 0, 6 * this.map.columns * (this.map.rows - 1));
    document.body.dataset.state = "drawn";
  }
}

// Dragging right turns the surface to the right; dragging down tips its top towards the viewer.
function FollowPointer(surface) {
  const canvas = surface.canvas;
  let from = null;
  canvas.addEventListener("pointerdown", (event) => {
    from = [event.clientX, event.clientY];
    canvas.setPointerCapture(event.pointerId);
  });
  canvas.addEventListener("pointerup", () => (from = null));
  canvas.addEventListener("pointermove", (event) => {
    if (!from) return;
    const [dx, dy] = [event.clientX - from[0], event.clientY - from[1]];
    from = [event.clientX, event.clientY];
    const view = surface.view;
    const yaw = (((view.yaw - kDegreesPerPixel * dx) % 360) + 360) % 360;
    const pitch = Clamp(view.pitch + kDegreesPerPixel * dy, -kMaxPitch, kMaxPitch);
    surface.SetView({ ...view, yaw, pitch });
  });
  canvas.addEventListener("wheel", (event) => {
    event.preventDefault();
    const steps = -event.deltaY / 100;  // one notch
    const distance = Clamp(surface.view.distance / Math.pow(kZoomPerWheelStep, steps), kMinDistance, kMaxDistance);
    surface.SetView({ ...surface.view, distance });
  }, { passive: false });
  canvas.addEventListener("dblclick", () => surface.SetView({ ...surface.homeView }));
  window.addEventListener("keydown", (event) => {
    if (event.key === "r" || event.key === "R" || event.key === "Home") surface.SetView({ ...surface.homeView });
  });
  // Drawn at once, not on the next frame: the frame being shown already has the new size.
  new ResizeObserver(() => surface.Draw()).observe(canvas);
}

function ShowMessage(text) {
  document.getElementById("message").textContent = text;
}

async function Fetched(name) {
  // Browsers fetch nothing for a page opened from a file, and say only "Failed to fetch".
  if (location.protocol === "file:")
    throw new MapError("this page loads its map over HTTP: serve its folder (python3 -m http.server) and open http://localhost:8000/, or drop the map and its sidecar here");
  const response = await fetch(name);
  if (!response.ok) throw new MapError(`cannot load ${name}: ${response.status} ${response.statusText}`);
  return new Uint8Array(await response.arrayBuffer());
}

async function LoadFromFolder(surface, query) {
  const sidecarName = query.get("map") || document.body.dataset.map;
  const sidecar = JSON.parse(new TextDecoder().decode(await Fetched(sidecarName)));
  const mapName = new URL(sidecar.file, new URL(sidecarName, location.href)).href;
  const image = await DecodeMap(await Fetched(mapName));
  surface.Show(image, Decoding(sidecar, image));
  ShowMessage("");
}

// A dropped sidecar and the map it names (or the one other file dropped with it).
async function LoadDropped(surface, files) {
  const sidecarFile = files.find((file) => file.name.endsWith(".json"));
  if (!sidecarFile) throw new MapError("drop a map together with its sidecar (NAME.json)");
  const sidecar = JSON.parse(await sidecarFile.text());
  const others = files.filter((file) => file !== sidecarFile);
  const mapFile = others.find((file) => file.name === sidecar.file) ?? (others.length === 1 ? others[0] : null);
  if (!mapFile) throw new MapError(`drop the map ${sidecar.file} together with its sidecar`);
  const image = await DecodeMap(new Uint8Array(await mapFile.arrayBuffer()));
  surface.Show(image, Decoding(sidecar, image));
  ShowMessage("");
}

function Failed(error) {
  document.body.dataset.state = "error";
  ShowMessage(error instanceof MapError ? error.message : `error: ${error.message}`);
}

function Start() {
  const canvas = document.getElementById("surface");
  const gl = canvas.getContext("webgl2", { antialias: false });
  if (!gl) {
    document.body.dataset.state = "no-webgl2";
    ShowMessage("This browser cannot make a WebGL2 context.");
    return;
  }
  const query = new URLSearchParams(location.search);
  const surface = new SurfaceView(canvas, gl, ViewFromQuery(query));
  FollowPointer(surface);
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    LoadDropped(surface, [...event.dataTransfer.files]).catch(Failed);
  });
  LoadFromFolder(surface, query).catch(Failed);
}

Start();
