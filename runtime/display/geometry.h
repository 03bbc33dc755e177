/*
 * Builds affine matrices from position, scale and rotation, chains them by multiplication, and
 * maps points and rectangles through them or, by way of the inverse, back. The rectangle methods
 * share one rule: a width or height of zero or less makes a rectangle empty, and an empty one
 * contains, meets and adds nothing.
 */
#pragma once
// 2D points, rectangles and affine transforms for the display tree.
#include <algorithm>
#include <cmath>

namespace qm {

struct Point {
  double x = 0, y = 0;
};

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  bool contains(Point p) const {
    // The right and bottom edges are outside: with x 0 and w 10, 0 is in and 10 is out, so two
    // rectangles side by side never both claim a point.
    return !empty() && p.x >= x && p.x < right() && p.y >= y && p.y < bottom();
  }
  bool intersects(const Rect& o) const {
    return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() &&
           o.y < bottom();
  }
  Rect united(const Rect& o) const {
    // An empty side is dropped along with its position, so a union can start from Rect{} without
    // being stretched to the origin.
    if (empty()) return o;
    if (o.empty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  // The common part; empty when they do not overlap.
  Rect intersected(const Rect& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {l, t, 0, 0};
    return {l, t, r - l, b - t};
  }
  Point centre() const { return {x + w / 2, y + h / 2}; }
};

// | a c tx |
// | b d ty |
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix compose(double x, double y, double sx, double sy, double rotationDeg) {
    double r = rotationDeg * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    // Scale acts before rotation. At 90 degrees and scale 1 this is {0, 1, -1, 0, x, y}, which
    // sends (1, 0) to (x, y + 1).
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  // this * o: apply o first, then this.
  Matrix operator*(const Matrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  bool invertible() const { return std::fabs(a * d - b * c) > 1e-12; }
  Matrix inverted() const {
    double det = a * d - b * c;
    // A flattened matrix, such as one with scale 0, has no inverse; the zero matrix sends every
    // point to (0, 0).
    if (std::fabs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Rect apply(const Rect& r) const {
    if (r.empty()) return {};
    // After a rotation any corner may be the outermost, so all four are mapped; the result is
    // their upright bounding box.
    Point p[4] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}),
                  apply(Point{r.x, r.bottom()}), apply(Point{r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
      l = std::min(l, q.x);
      t = std::min(t, q.y);
      rr = std::max(rr, q.x);
      bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
  }
};

}  // namespace qm
