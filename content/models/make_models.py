#!/usr/bin/env python3
"""Writes the demo's model sources (Wavefront OBJ) into this folder.

The build converts each OBJ to the engine's mesh file with `orvane-tool import`; the OBJ
files are kept in the repository, this script is how they were made (run it again after
changing it: `python3 content/models/make_models.py`). Units: one OBJ unit is one world
unit of the demo (32 scene-text units). Faces are counter-clockwise seen from outside.

  knot.obj     a (2, 3) torus knot swept by a round tube: the sculpture of the demo
  crystal.obj  a faceted double pyramid with a crown of spikes: the gem of the drift
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write_obj(name, comment, verts, uvs, faces):
    """faces: triangles of (vertex index, uv index) pairs, 0-based."""
    with open(os.path.join(HERE, name), "w", encoding="ascii") as out:
        out.write(f"# {comment}\n# written by make_models.py\n")
        for x, y, z in verts:
            out.write(f"v {x:.5f} {y:.5f} {z:.5f}\n")
        for u, v in uvs:
            out.write(f"vt {u:.5f} {v:.5f}\n")
        for tri in faces:
            out.write("f " + " ".join(f"{vi + 1}/{ti + 1}" for vi, ti in tri) + "\n")


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(a[0] ** 2 + a[1] ** 2 + a[2] ** 2)
    return (a[0] / length, a[1] / length, a[2] / length)


def rotate(v, axis, angle):
    """v turned by angle (radians) about the unit axis (Rodrigues)."""
    c, s = math.cos(angle), math.sin(angle)
    d = sum(v[k] * axis[k] for k in range(3))
    x = cross(axis, v)
    return tuple(v[k] * c + x[k] * s + axis[k] * d * (1 - c) for k in range(3))


def transported_frames(tangents):
    """Sides carried along the curve by parallel transport (each ring turned only as much as
    the tangent turns, so neighbouring rings never twist against each other), and the twist
    left over when the loop closes spread evenly over the rings so the last ring meets the
    first."""
    side = norm(cross(tangents[0], (0.0, 1.0, 0.0)))
    sides = [side]
    for a, b in zip(tangents, tangents[1:]):
        axis = cross(a, b)
        length = math.sqrt(sum(x * x for x in axis))
        if length > 1e-12:
            angle = math.atan2(length, sum(a[k] * b[k] for k in range(3)))
            side = norm(rotate(side, tuple(x / length for x in axis), angle))
        sides.append(side)
    # The first ring's side, against the side carried all the way round: the twist to undo.
    first, last, t0 = sides[0], sides[-1], tangents[0]
    closing = math.atan2(sum(cross(last, first)[k] * t0[k] for k in range(3)),
                         sum(last[k] * first[k] for k in range(3)))
    n = len(sides) - 1
    return [norm(rotate(sides[i], tangents[i], closing * i / n)) for i in range(n + 1)]


def knot(along=160, around=12, p=2, q=3, radius=1.2, tube=0.32):
    """A tube around the curve of a (p, q) torus knot; the grid of uvs repeats 6 times along.
    The tube's cross-section is carried along by parallel transport: a frame fixed to the
    world's up turns fast where the curve runs steeply and folds the tube's quads over each
    other (the sculpture showed dark creases there). The curve bends no tighter than a radius
    of 0.9, well above the tube's 0.32, and its strands stay 1.07 apart, over twice the tube's."""
    def curve(t):
        r = radius * (2 + math.cos(q * t)) / 3 * 1.6
        return (r * math.cos(p * t), radius * math.sin(q * t) * 0.55, r * math.sin(p * t))

    ts = [2 * math.pi * i / along for i in range(along + 1)]
    tangents = [norm(sub(curve(t + 1e-4), curve(t - 1e-4))) for t in ts]
    sides = transported_frames(tangents)
    verts, uvs, faces = [], [], []
    for i, t in enumerate(ts):
        c, tangent, side = curve(t), tangents[i], sides[i]
        up = cross(side, tangent)
        for j in range(around + 1):
            a = 2 * math.pi * j / around
            verts.append(tuple(c[k] + tube * (math.cos(a) * side[k] + math.sin(a) * up[k]) for k in range(3)))
            uvs.append((6.0 * i / along, j / around))
    row = around + 1
    for i in range(along):
        for j in range(around):
            a, b = i * row + j, (i + 1) * row + j
            c, d = a + 1, b + 1
            faces.append(((a, a), (c, c), (b, b)))
            faces.append(((c, c), (d, d), (b, b)))
    # The sweep's first and last rings meet; their vertices differ only in u.
    write_obj("knot.obj", f"torus knot (2, 3), tube of {around} sides, {along} rings", verts, uvs, faces)


def crystal(sides=8, spikes=8):
    """A double pyramid with a ring of spikes at its waist; uvs wrap once around."""
    verts, uvs, faces = [], [], []

    def tri(p0, p1, p2, t0, t1, t2):
        base = len(verts)
        verts.extend([p0, p1, p2])
        uvs.extend([t0, t1, t2])
        faces.append(((base, base), (base + 1, base + 1), (base + 2, base + 2)))

    top, bottom = (0.0, 2.2, 0.0), (0.0, -1.6, 0.0)
    ring = [(math.cos(2 * math.pi * k / sides), 0.0, math.sin(2 * math.pi * k / sides)) for k in range(sides)]
    for k in range(sides):
        a, b = ring[k], ring[(k + 1) % sides]
        u0, u1 = k / sides, (k + 1) / sides
        tri(top, b, a, (0.5 * (u0 + u1), 1.0), (u1, 0.5), (u0, 0.5))
        tri(bottom, a, b, (0.5 * (u0 + u1), 0.0), (u0, 0.5), (u1, 0.5))
    for k in range(spikes):
        a0 = 2 * math.pi * (k + 0.5) / spikes
        tip = (1.9 * math.cos(a0), 0.15, 1.9 * math.sin(a0))
        left = (0.7 * math.cos(a0 - 0.35), 0.35, 0.7 * math.sin(a0 - 0.35))
        right = (0.7 * math.cos(a0 + 0.35), 0.35, 0.7 * math.sin(a0 + 0.35))
        low = (0.7 * math.cos(a0), -0.25, 0.7 * math.sin(a0))
        tri(tip, left, right, (0.5, 1.0), (0.0, 0.0), (1.0, 0.0))
        tri(tip, right, low, (0.5, 1.0), (1.0, 0.0), (0.5, 0.0))
        tri(tip, low, left, (0.5, 1.0), (0.5, 0.0), (0.0, 0.0))
    write_obj("crystal.obj", "crystal: double pyramid of 8 sides with 8 spikes", verts, uvs, faces)


if __name__ == "__main__":
    knot()
    crystal()
