// A KORVEL position map in three.js: a ShaderMaterial on a plain grid whose vertices are texel
// coordinates; the vertex shader fetches each vertex's point from the map and decodes it with the
// sidecar's offsets and scales. Lit like KORVEL's shaded preview. Serve this folder after `npm install`,
// with the map and its sidecar beside this file (?map=NAME.json, by default map.exr.json).
// 8-bit PNG and float OpenEXR maps: the browser decodes PNGs to 8 bits, so a 16-bit PNG is refused.
// Or ?glb=NAME.glb: the animated glb korvel animate wrote, played (see animation.js).
// ?yaw=, ?pitch= and ?distance= set the first view, as KORVEL's preview measures it.
import * as THREE from "three";
import { OrbitControls } from "three/addons/controls/OrbitControls.js";
import { EXRLoader } from "three/addons/loaders/EXRLoader.js";
import { AnimatedSurface } from "./animation.js";

const target = new THREE.Vector3(0, 127.5, 0);  // KORVEL's orbit: the axis half way up the canvas
const frameRadius = 180;                        // holds every surface a profile can make
const fieldOfView = 35;
// KORVEL's preview lighting, in linear colours; the lights are fixed in model space.
const lighting = {
  towardKeyLight: new THREE.Vector3(-0.48, 0.64, 0.60),
  towardFillLight: new THREE.Vector3(0.48, -0.36, -0.80),
  keyLightColour: new THREE.Vector3(0.78, 0.76, 0.70),
  fillLightColour: new THREE.Vector3(0.30, 0.32, 0.38),
  ambientColour: new THREE.Vector3(0.16, 0.17, 0.20),
  surfaceColour: new THREE.Vector3(0.86, 0.74, 0.58),
};

const vertexShader = /* glsl */ `
uniform highp sampler2D positionMap;
uniform float storedRange;   // 255 for an 8-bit map read as 0..1, 1 for a float map
uniform mat3 channelScale;   // column c, row a: the scale of channel c into model axis a
uniform vec3 axisOffset;
uniform float columnAngleStep;

out vec3 modelPosition;
out vec3 modelNormal;

// axis = offset + scale * stored, the stored value as it is in the file.
vec3 ModelPoint(ivec2 texel) {
  return axisOffset + channelScale * (texelFetch(positionMap, texel, 0).rgb * storedRange);
}

// Towards the nearest row in the direction step (+1: the previous profile point) whose point differs.
vec2 DirectionTo(int row, int step, int rows) {
  vec2 here = ModelPoint(ivec2(0, row)).xy;
  for (int other = row + step; other >= 0 && other < rows; other += step) {
    vec2 there = ModelPoint(ivec2(0, other)).xy;
    if (there != here) return normalize(there - here);
  }
  return vec2(0.0);
}

void main() {
  ivec2 size = textureSize(positionMap, 0);
  ivec2 texel = ivec2(position.xy);
  texel.x %= size.x;  // the grid's last column is column 0 again: the seam is closed

  // The normal from the profile (column 0 holds it exactly), turned to the column's angle.
  vec2 incoming = -DirectionTo(texel.y, 1, size.y);
  vec2 onward = DirectionTo(texel.y, -1, size.y);
  vec2 tangent = incoming + onward;
  if (dot(tangent, tangent) <= 1e-5) tangent = dot(onward, onward) > 0.0 ? onward : incoming;
  if (dot(tangent, tangent) <= 1e-5) tangent = vec2(0.0, 1.0);
  vec2 normal = normalize(vec2(tangent.y, -tangent.x));
  float angle = float(texel.x) * columnAngleStep;
  modelNormal = vec3(normal.x * cos(angle), normal.y, normal.x * sin(angle));

  modelPosition = ModelPoint(texel);
  gl_Position = projectionMatrix * modelViewMatrix * vec4(modelPosition, 1.0);
}
`;

const fragmentShader = /* glsl */ `
uniform vec3 towardKeyLight;
uniform vec3 towardFillLight;
uniform vec3 keyLightColour;
uniform vec3 fillLightColour;
uniform vec3 ambientColour;
uniform vec3 surfaceColour;

in vec3 modelPosition;
in vec3 modelNormal;

out vec4 fragmentColour;

// Two-sided: the normal faces the eye first, so the inside of an open vessel is lit too.
void main() {
  vec3 light = ambientColour;
  float lengthSquared = dot(modelNormal, modelNormal);
  if (lengthSquared > 0.0) {
    vec3 normal = modelNormal / sqrt(lengthSquared);
    if (dot(normal, cameraPosition - modelPosition) < 0.0) normal = -normal;
    light += keyLightColour * max(dot(normal, towardKeyLight), 0.0);
    light += fillLightColour * max(dot(normal, towardFillLight), 0.0);
  }
  fragmentColour = vec4(surfaceColour * light, 1.0);
}
`;

// One vertex per texel, plus a last column that wraps to column 0; every cell split along its
// diagonal from (j, r) to (j + 1, r + 1), as KORVEL's preview splits it.
function TexelGrid(columns, rows) {
  const positions = [];
  for (let row = 0; row < rows; ++row)
    for (let column = 0; column <= columns; ++column) positions.push(column, row, 0);
  const index = [];
  const vertex = (column, row) => row * (columns + 1) + column;
  for (let row = 0; row + 1 < rows; ++row) {
    for (let column = 0; column < columns; ++column) {
      index.push(vertex(column, row), vertex(column, row + 1), vertex(column + 1, row + 1));
      index.push(vertex(column, row), vertex(column + 1, row + 1), vertex(column + 1, row));
    }
  }
  const geometry = new THREE.BufferGeometry();
  geometry.setAttribute("position", new THREE.Float32BufferAttribute(positions, 3));
  geometry.setIndex(index);
  return geometry;
}

// The map as a texture of its stored values, top row first, and the factor back to them.
async function LoadMap(url, sidecar) {
  if (sidecar.sample_type === "float32") {
    const texture = await new EXRLoader().setDataType(THREE.FloatType).loadAsync(url);
    texture.flipY = true;  // EXRLoader stores the bottom row first
    return { texture, storedRange: 1 };
  }
  if (sidecar.sample_type !== "uint8")
    throw new Error(`browsers decode PNGs to 8 bits: use an 8-bit PNG or an EXR map, not ${sidecar.format}`);
  const bitmap = await new THREE.ImageBitmapLoader()
    .setOptions({ imageOrientation: "none", premultiplyAlpha: "none", colorSpaceConversion: "none" })
    .loadAsync(url);
  const texture = new THREE.Texture(bitmap);
  texture.flipY = false;
  return { texture, storedRange: 255 };
}

function Decoding(sidecar) {
  const scale = new THREE.Matrix3().set(0, 0, 0, 0, 0, 0, 0, 0, 0);
  const offset = new THREE.Vector3();
  for (const channel of sidecar.channels) {
    const c = "RGB".indexOf(channel.channel);
    const axis = "xyz".indexOf(channel.axis);
    scale.elements[c * 3 + axis] = channel.scale;  // column-major: column c, row axis
    offset.setComponent(axis, channel.offset);
  }
  return { scale, offset };
}

// The surface the map describes, drawn by the shader above.
async function MapSurface(query) {
  const sidecarName = query.get("map") || "map.exr.json";
  const sidecar = await (await fetch(sidecarName)).json();
  const { texture, storedRange } = await LoadMap(new URL(sidecar.file, new URL(sidecarName, location.href)).href, sidecar);
  texture.colorSpace = THREE.NoColorSpace;  // coordinates, not colours
  texture.magFilter = texture.minFilter = THREE.NearestFilter;
  texture.generateMipmaps = false;
  texture.needsUpdate = true;
  const { scale, offset } = Decoding(sidecar);

  const material = new THREE.ShaderMaterial({
    glslVersion: THREE.GLSL3,
    vertexShader,
    fragmentShader,
    side: THREE.DoubleSide,
    uniforms: {
      positionMap: { value: texture },
      storedRange: { value: storedRange },
      channelScale: { value: scale },
      axisOffset: { value: offset },
      columnAngleStep: { value: sidecar.columns?.angle_step ?? 6.28318 / sidecar.width },
      ...Object.fromEntries(Object.entries(lighting).map(([name, value]) => [name, { value }])),
    },
  });
  const surface = new THREE.Mesh(TexelGrid(sidecar.width, sidecar.height), material);
  surface.frustumCulled = false;  // its positions are texel coordinates until the shader decodes them
  return surface;
}

async function Start() {
  const query = new URLSearchParams(location.search);
  const animated = query.has("glb") ? await AnimatedSurface(query.get("glb"), lighting) : null;
  const surface = animated ? animated.object : await MapSurface(query);
  const scene = new THREE.Scene();
  scene.background = new THREE.Color().setRGB(0.16, 0.17, 0.19, THREE.LinearSRGBColorSpace);
  scene.add(surface);

  const renderer = new THREE.WebGLRenderer({ antialias: false });
  renderer.outputColorSpace = THREE.LinearSRGBColorSpace;  // the preview writes its colours as they are
  renderer.setPixelRatio(devicePixelRatio);
  renderer.setSize(innerWidth, innerHeight);
  document.body.prepend(renderer.domElement);

  // The first view as KORVEL's preview places it: distance 1 just fits the frame sphere into the
  // narrower field of view, and stays so when the window changes shape.
  const camera = new THREE.PerspectiveCamera(fieldOfView, innerWidth / innerHeight);
  const framing = (aspect) =>
    frameRadius / Math.sin(Math.atan(Math.tan(THREE.MathUtils.degToRad(fieldOfView) / 2) * Math.min(aspect, 1)));
  const number = (name, fallback) => (query.has(name) ? Number(query.get(name)) : fallback);
  const [yaw, pitch] = [number("yaw", 25), number("pitch", 20)].map(THREE.MathUtils.degToRad);
  const distance = Math.max(number("distance", 1) * framing(camera.aspect), frameRadius * 1.05);
  camera.position.setFromSphericalCoords(distance, Math.PI / 2 - pitch, yaw).add(target);
  const controls = new OrbitControls(camera, renderer.domElement);
  controls.target.copy(target);

  const draw = () => {
    const away = camera.position.distanceTo(target);
    camera.near = Math.max(away - frameRadius, 1);
    camera.far = away + frameRadius;
    camera.updateProjectionMatrix();
    renderer.render(scene, camera);
    document.body.dataset.state = "drawn";
  };
  controls.addEventListener("change", draw);
  addEventListener("resize", () => {
    const away = camera.position.clone().sub(target);
    away.multiplyScalar(framing(innerWidth / innerHeight) / framing(camera.aspect));
    camera.position.copy(target).add(away);
    camera.aspect = innerWidth / innerHeight;
    renderer.setSize(innerWidth, innerHeight);
    draw();
  });
  controls.update();
  draw();
  animated?.Play(draw);
}

Start().catch((error) => {
  document.body.dataset.state = "error";
  document.getElementById("message").textContent = error.message;
});
