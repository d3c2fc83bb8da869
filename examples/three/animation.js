// The animated glb korvel animate writes, played by three.js's AnimationMixer: its weights animation
// blends the keyframes' morph targets, which for a linear animation is exactly the baked in-between at
// any time. Lit like KORVEL's preview by three's own lights (flat shaded: the glb carries no normals).
// window.korvelSetTime(seconds) pauses at a time and resolves once that time is on screen.
import * as THREE from "three";
import { GLTFLoader } from "three/addons/loaders/GLTFLoader.js";

// Three's lights give a Lambert surface 1 / pi of their intensity; the preview's formula has no pi.
function PreviewLights(lighting) {
  const colour = (vector) => new THREE.Color().setRGB(vector.x, vector.y, vector.z, THREE.LinearSRGBColorSpace);
  const key = new THREE.DirectionalLight(colour(lighting.keyLightColour), Math.PI);
  key.position.copy(lighting.towardKeyLight);
  const fill = new THREE.DirectionalLight(colour(lighting.fillLightColour), Math.PI);
  fill.position.copy(lighting.towardFillLight);
  return [new THREE.AmbientLight(colour(lighting.ambientColour), Math.PI), key, fill];
}

export async function AnimatedSurface(url, lighting) {
  const gltf = await new GLTFLoader().loadAsync(url);
  if (gltf.animations.length === 0) throw new Error(`${url} has no animation`);
  gltf.scene.traverse((object) => {
    if (!object.isMesh) return;
    object.frustumCulled = false;  // the morph targets move the surface out of the first keyframe's bounds
    object.material.color.setRGB(lighting.surfaceColour.x, lighting.surfaceColour.y, lighting.surfaceColour.z,
                                 THREE.LinearSRGBColorSpace);
  });
  const object = new THREE.Group().add(gltf.scene, ...PreviewLights(lighting));
  const mixer = new THREE.AnimationMixer(gltf.scene);
  mixer.clipAction(gltf.animations[0]).play();

  // Plays in real time, calling draw after every step, until korvelSetTime pauses it.
  const Play = (draw) => {
    const clock = new THREE.Clock();
    let playing = true;
    const tick = () => {
      if (!playing) return;
      mixer.update(clock.getDelta());
      draw();
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    window.korvelSetTime = (seconds) => {
      playing = false;
      mixer.setTime(seconds);
      draw();
      return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(seconds))));
    };
  };
  return { object, Play };
}
