"""Every profile in a folder as an EXR position map with its sidecar and normal map, 48 rows by 96
columns along the smooth curve through its points, and one line per profile measured from the map.

    /usr/bin/python3 batch_maps.py PROFILES OUT
"""

import sys
from pathlib import Path

import korvel
import numpy as np

profiles, out = Path(sys.argv[1]), Path(sys.argv[2])
out.mkdir(exist_ok=True)
for path in sorted(profiles.glob("*.korvel")):
    profile = korvel.read(path)
    korvel.write(out / f"{path.stem}.exr", profile, rows=48, columns=96, smooth=True, sidecar=True, normals=True)
    surface = korvel.position_map(profile, rows=48, columns=96, smooth=True)
    height = np.ptp(surface[..., 1])
    radius = np.hypot(surface[..., 0], surface[..., 2]).max()
    print(f"{path.stem}: {len(profile)} points, {height:.1f} pixels high, {2 * radius:.1f} wide")
