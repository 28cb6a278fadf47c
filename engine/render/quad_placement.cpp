#include "engine/render/quad_placement.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

QuadPlacement placeQuad(const DrawQuad& q, Vec2 pixelScale, float designHeight, int outW,
                        int outH) {
    QuadPlacement p;
    const float lw = q.local.size.width, lh = q.local.size.height;
    if (q.color.a == 0 || lw <= 0 || lh <= 0) return p;
    // World (y up, design units) to target pixels (y down).
    AffineTransform toPixel{pixelScale.x, 0, 0, -pixelScale.y, 0, designHeight * pixelScale.y};
    AffineTransform m = toPixel * q.toWorld;
    p.corner = m.apply({q.local.minX(), q.local.maxY()});
    p.right = {m.a * lw, m.b * lw};
    p.down = {-m.c * lh, -m.d * lh};
    const Vec2 o = p.corner, u = p.right, v = p.down;
    const float xs[4] = {o.x, o.x + u.x, o.x + v.x, o.x + u.x + v.x};
    const float ys[4] = {o.y, o.y + u.y, o.y + v.y, o.y + u.y + v.y};
    const float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    if (maxX <= 0 || maxY <= 0 || minX >= float(outW) || minY >= float(outH)) return p;
    p.axisAligned = std::fabs(u.y) < 1e-3f && std::fabs(v.x) < 1e-3f;
    p.flipX = u.x < 0;
    p.flipY = v.y < 0;
    // An upright quad's size from its edges, not from its corners' difference: the floats of a
    // corner far from the origin round that difference, and a picture at a steady scale would
    // cover a pixel more or less as it moves (and miss its copy).
    p.bounds = {int(std::lround(minX)), int(std::lround(minY)),
                int(std::lround(p.axisAligned ? std::fabs(u.x) : maxX - minX)),
                int(std::lround(p.axisAligned ? std::fabs(v.y) : maxY - minY))};
    if (p.axisAligned && (p.bounds.w <= 0 || p.bounds.h <= 0)) return p;
    if (q.texture) {
        const int tw = q.texture->width(), th = q.texture->height();
        p.source.x = std::clamp(int(std::lround(q.source.minX())), 0, tw);
        p.source.y = std::clamp(int(std::lround(q.source.minY())), 0, th);
        p.source.w = std::min(int(std::lround(q.source.size.width)), tw - p.source.x);
        p.source.h = std::min(int(std::lround(q.source.size.height)), th - p.source.y);
        if (p.source.w <= 0 || p.source.h <= 0) return p;
    }
    p.visible = true;
    return p;
}

}  // namespace eng
