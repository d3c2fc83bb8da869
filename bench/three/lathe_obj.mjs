// The same work as korvel_mesh_bench's mesh-and-OBJ case, in three.js: LatheGeometry with 64 segments
// exported by OBJExporter. Run from a directory where `three` is installed; prints one JSON line.
//   node lathe_obj.mjs '[[x, y], ...]' ROUNDS
import * as THREE from 'three';
import { OBJExporter } from 'three/addons/exporters/OBJExporter.js';

const points = JSON.parse(process.argv[2]).map(([x, y]) => new THREE.Vector2(x, y));
const rounds = Number(process.argv[3] ?? 5);
const exporter = new OBJExporter();

function once() {
  const geometry = new THREE.LatheGeometry(points, 64);
  const text = exporter.parse(new THREE.Mesh(geometry));
  geometry.dispose();
  return text.length;
}

// Warm the JIT for a second, then time batches of at least 0.2 s and keep each round's wall-clock and
// CPU time per mesh (CPU includes the engine's own threads, its garbage collector among them).
let bytes = 0;
for (const warm = process.hrtime.bigint(); process.hrtime.bigint() - warm < 1_000_000_000n;) bytes = once();
const wallMicros = [];
const cpuMicros = [];
for (let round = 0; round < rounds; ++round) {
  let iterations = 0;
  const cpuStart = process.cpuUsage();
  const start = process.hrtime.bigint();
  let elapsed = 0n;
  while (elapsed < 200_000_000n) {
    once();
    ++iterations;
    elapsed = process.hrtime.bigint() - start;
  }
  const cpu = process.cpuUsage(cpuStart);
  wallMicros.push(Number(elapsed) / 1000 / iterations);
  cpuMicros.push((cpu.user + cpu.system) / iterations);
}
console.log(JSON.stringify({ threeRevision: THREE.REVISION, objBytes: bytes, wallMicros, cpuMicros }));
