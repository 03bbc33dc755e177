#include "runtime/render/renderer.h"

#include <SDL.h>
#include <png.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>
#include <tuple>

#include "runtime/content/content_io.h"
#include "runtime/render/png_decode.h"

namespace qm {

namespace {

constexpr double kNameSize = 10;  // design units: small, still readable at the design size
constexpr double kMinPx = 4, kMaxPx = 256;
// No text shrinks below this size (design units) to fit: smaller is not read at the design size.
constexpr double kLegibleSize = 8;

struct Rgba {
  uint8_t r, g, b, a;
};

Rgba rgbaOf(uint32_t argb, double alpha) {
  double a = std::clamp(static_cast<double>((argb >> 24) & 0xFF) * alpha, 0.0, 255.0);
  return {static_cast<uint8_t>((argb >> 16) & 0xFF), static_cast<uint8_t>((argb >> 8) & 0xFF),
          static_cast<uint8_t>(argb & 0xFF), static_cast<uint8_t>(std::lround(a))};
}

uint32_t darker(uint32_t argb) {
  auto ch = [&](int shift) {
    return static_cast<uint32_t>(((argb >> shift) & 0xFF) * 55 / 100) << shift;
  };
  return (argb & 0xFF000000) | ch(16) | ch(8) | ch(0);
}

// Lengths of the matrix's axes: how many design units one local unit spans in x and y.
double axisX(const Matrix& m) {
  return std::hypot(m.a, m.b);
}
double axisY(const Matrix& m) {
  return std::hypot(m.c, m.d);
}

Rect grown(const Rect& rc, double dx, double dy) {
  return {rc.x - dx, rc.y - dy, rc.w + 2 * dx, rc.h + 2 * dy};
}

constexpr int kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2;
int alignOf(const content::TextStyle& style) {
  return style.align == "left" ? kAlignLeft : style.align == "right" ? kAlignRight : kAlignCenter;
}
// A right-to-left paragraph set "left" starts at the right: the sides follow the direction.
int alignFor(int align, bool rtl) {
  return !rtl || align == kAlignCenter ? align : align == kAlignLeft ? kAlignRight : kAlignLeft;
}
text::Align textAlign(int align) {
  return align == kAlignLeft    ? text::Align::Left
         : align == kAlignRight ? text::Align::Right
                                : text::Align::Center;
}
// Room kept from the box's sides, where the outline is.
double sidePad(double boxW) {
  return std::min(3.0, boxW / 8);
}
// The first and one past the last row of a surface with any ink (ARGB8888, as SDL_ttf's blended
// text is); {0, 0} when none has.
std::pair<int, int> inkRows(SDL_Surface* s) {
  int first = -1, last = -1;
  if (s->format->BytesPerPixel != 4 || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0))
    return {0, s->h};
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                        static_cast<ptrdiff_t>(y) * s->pitch);
    bool ink = false;
    for (int x = 0; x < s->w && !ink; ++x) ink = (row[x] >> 24) != 0;
    if (ink) {
      if (first < 0) first = y;
      last = y;
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}

// The smallest size a text of this style may shrink to.
double shrinkFloor(const content::TextStyle& style) {
  double size = style.size > 0 ? style.size : 14;
  double share = std::clamp(style.shrink, 0.0, 1.0);
  return std::max(size * share, std::min(size, kLegibleSize));
}

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown error";
}

}  // namespace

// ---- scaling ----

Scale2D fillScale(int outputW, int outputH, const Stage& stage) {
  if (outputW <= 0 || outputH <= 0 || stage.width() <= 0 || stage.height() <= 0) return {};
  return {outputW / stage.width(), outputH / stage.height()};
}

Point windowToStage(int wx, int wy, int windowW, int windowH, const Stage& stage) {
  Scale2D s = fillScale(windowW, windowH, stage);
  return {wx / s.x, wy / s.y};
}

Point stageToWindow(Point p, int windowW, int windowH, const Stage& stage) {
  Scale2D s = fillScale(windowW, windowH, stage);
  return {p.x * s.x, p.y * s.y};
}

// ---- styles and colours ----

uint32_t defaultFill(const std::string& className) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char ch : className) h = (h ^ ch) * 16777619u;
  // A pastel from the hue wheel: light enough for dark text, different enough between classes.
  double hue = static_cast<double>(h % 360), s = 0.45, l = 0.78;
  double c = (1 - std::fabs(2 * l - 1)) * s;
  double x = c * (1 - std::fabs(std::fmod(hue / 60, 2) - 1));
  double m = l - c / 2, r = 0, g = 0, b = 0;
  if (hue < 60)
    std::tie(r, g, b) = std::make_tuple(c, x, 0.0);
  else if (hue < 120)
    std::tie(r, g, b) = std::make_tuple(x, c, 0.0);
  else if (hue < 180)
    std::tie(r, g, b) = std::make_tuple(0.0, c, x);
  else if (hue < 240)
    std::tie(r, g, b) = std::make_tuple(0.0, x, c);
  else if (hue < 300)
    std::tie(r, g, b) = std::make_tuple(x, 0.0, c);
  else
    std::tie(r, g, b) = std::make_tuple(c, 0.0, x);
  auto ch = [&](double v) { return static_cast<uint32_t>(std::lround((v + m) * 255)); };
  return 0xFF000000u | ch(r) << 16 | ch(g) << 8 | ch(b);
}

const content::TextStyle& textStyleOf(const Clip& clip) {
  return clip.textStyle();
}

// ---- the renderer ----

bool Renderer::TextKey::operator<(const TextKey& o) const {
  return std::tie(text, language, px, rgb, bold, size, wrap, align) <
         std::tie(o.text, o.language, o.px, o.rgb, o.bold, o.size, o.wrap, o.align);
}

Renderer::Renderer(SDL_Renderer* renderer, std::string fontPath, SDL_Surface* pixels)
    : r_(renderer), textEngine_(std::make_unique<text::TextEngine>(std::move(fontPath))) {
  // A software renderer draws into memory that keeps its pixels; a GPU's buffers are swapped.
  SDL_RendererInfo info;
  if (r_ && SDL_GetRendererInfo(r_, &info) == 0) persistent_ = (info.flags & SDL_RENDERER_SOFTWARE);
  setPixels(pixels);
}

void Renderer::setPixels(SDL_Surface* pixels) {
  // 32-bit with the colour where the blend puts it; an X window's surface has no alpha.
  const bool fits = pixels && (pixels->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                               pixels->format->format == SDL_PIXELFORMAT_RGB888);
  pixels_ = fits && persistent_ ? pixels : nullptr;
}

Renderer::~Renderer() {
  scaled_.clear();
  if (canvas_) SDL_DestroyTexture(canvas_);
  for (auto& [k, e] : texts_) SDL_DestroyTexture(e.texture);
  for (auto& [k, img] : images_)
    if (img.texture) SDL_DestroyTexture(img.texture);
}

void Renderer::warnOnce(const std::string& message) {
  if (warned_.emplace(message, true).second && warn) warn(message);
}

bool Renderer::Op::operator==(const Op& o) const {
  // The texture pointer is left out: the id names the texture.
  return kind == o.kind && a == o.a && rgb == o.rgb && texId == o.texId && tw == o.tw &&
         th == o.th && std::equal(std::begin(px), std::end(px), std::begin(o.px)) &&
         std::equal(std::begin(clip), std::end(clip), std::begin(o.clip)) &&
         std::equal(std::begin(x), std::end(x), std::begin(o.x)) &&
         std::equal(std::begin(y), std::end(y), std::begin(o.y)) && u == o.u && v == o.v;
}

Renderer::Box Renderer::clipOf(const Op& op) {
  return {op.clip[0], op.clip[1], op.clip[0] + op.clip[2], op.clip[1] + op.clip[3]};
}

Renderer::Box Renderer::boundsOf(const Op& op) {
  return Box{op.px[0], op.px[1], op.px[0] + op.px[2], op.px[1] + op.px[3]} & clipOf(op);
}

namespace {
// Translucent fills at least this large are blended by blendFill where the pixels are at hand.
constexpr long long kDirectBlendArea = 2048;
// Damage rectangles together covering more than this share of the target are drawn as one frame.
constexpr double kWholeFrameShare = 0.6;
constexpr size_t kMaxDamage = 24;
}  // namespace

bool Renderer::draw(const Stage& stage) {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r_, &sx, &sy);
  sx_ = sx > 0 ? sx : 1;
  sy_ = sy > 0 ? sy : 1;
  outScale_ = std::sqrt(sx_ * sy_);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  target_ = {w, h, background_, sx_, sy_};
  // Texts lay out in the player's language (direction, breaks, shaping).
  if (const DisplayContext* ctx = stage.root() ? stage.root()->context() : nullptr;
      ctx && ctx->language) {
    std::string lang = ctx->language();
    if (!lang.empty() && lang != language_) language_ = std::move(lang), valid_ = false;
  }
  // Nothing in the tree changed since the last frame was built: it is the frame drawn last.
  if (valid_ && target_ == drawnTarget_ && &stage == seenStage_ && stage.changes() == seenChanges_)
    return false;
  seenStage_ = &stage;
  seenChanges_ = stage.changes();
  ++frameSerial_;
  visible_ = {0, 0, static_cast<double>(w), static_cast<double>(h)};
  clipPx_[0] = clipPx_[1] = 0, clipPx_[2] = w, clipPx_[3] = h;
  clipStack_.clear();

  // Images of modules that were unloaded go with them.
  for (auto it = chosen_.begin(); it != chosen_.end();)
    it = it->second.module.expired() ? chosen_.erase(it) : std::next(it);
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.module.expired()) {
      scaled_.dropSource(it->second.id);
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }

  ops_.clear();
  if (stage.root()) collect(*stage.root(), Matrix{}, 1);
  lastOps_ = ops_.size();
  const bool kept = beginCanvas();
  const bool whole = !valid_ || !(target_ == drawnTarget_) || !kept;
  lastDrawn_ = 0;
  if (!whole && ops_ == drawn_) {
    endCanvas(false);
    return false;
  }
  // Filling pixels is most of a frame's cost: what opaque fills hide later is not drawn, nor is
  // the background under a fill over the whole area drawn.
  hideCovered();
  const Box all{0, 0, w, h};
  std::vector<Box> areas;
  bool wholeFrame = whole;
  if (!whole) areas = damage(wholeFrame);
  if (wholeFrame) {
    areas.assign(1, all);
  } else if (areas.empty()) {
    // What changed is all hidden (an animation under an opaque panel): the same pixels.
    std::swap(ops_, drawn_);
    std::swap(hidden_, drawnHidden_);
    endCanvas(false);
    return false;
  }

  // Everything below is in output pixels; the caller's scale is put back afterwards.
  SDL_RenderSetScale(r_, 1, 1);
  SDL_RenderSetClipRect(r_, nullptr);
  for (const Box& area : areas) {
    execute(area, !covered(area));
    lastDrawn_ += area.area();
  }
  SDL_RenderSetClipRect(r_, nullptr);
  endCanvas(true);
  SDL_RenderSetScale(r_, static_cast<float>(sx_), static_cast<float>(sy_));
  std::swap(ops_, drawn_);
  std::swap(hidden_, drawnHidden_);
  drawnTarget_ = target_;
  valid_ = true;
  return true;
}

bool Renderer::beginCanvas() {
  if (persistent_) return true;
  if (canvas_ && (canvasW_ != target_.w || canvasH_ != target_.h)) {
    SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
  }
  bool fresh = false;
  if (!canvas_) {
    canvas_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, target_.w,
                                target_.h);
    canvasW_ = target_.w, canvasH_ = target_.h;
    fresh = true;
  }
  // Without a canvas every frame is drawn whole onto the target itself.
  if (!canvas_ || SDL_SetRenderTarget(r_, canvas_) != 0) return false;
  return !fresh;
}

void Renderer::endCanvas(bool show) {
  if (persistent_ || !canvas_ || SDL_GetRenderTarget(r_) != canvas_) return;
  SDL_SetRenderTarget(r_, nullptr);
  if (!show) return;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r_, &sx, &sy);
  SDL_RenderSetScale(r_, 1, 1);
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r_, canvas_, nullptr, nullptr);
  SDL_RenderSetScale(r_, sx, sy);
}

std::vector<Renderer::Box> Renderer::damage(bool& whole) {
  // Operations in both frames in the same order (a common subsequence) draw the same pixels in
  // both; every pixel that no other operation touches is then unchanged, and neither is one that
  // only hidden operations touch (a later opaque fill covers them, itself matched or damage).
  // Matched greedily, with a short look-ahead for what was inserted or removed.
  const std::vector<Op>& was = drawn_;
  const std::vector<Op>& now = ops_;
  matched_.assign(now.size(), 0);
  drawnMatched_.assign(was.size(), 0);
  constexpr size_t kLookAhead = 48;
  size_t i = 0, j = 0;
  while (i < was.size() && j < now.size()) {
    if (was[i] == now[j]) {
      drawnMatched_[i++] = 1;
      matched_[j++] = 1;
      continue;
    }
    size_t inNow = 0, inWas = 0;
    for (size_t k = j + 1; k < std::min(now.size(), j + kLookAhead) && !inNow; ++k)
      if (now[k] == was[i]) inNow = k - j;
    for (size_t k = i + 1; k < std::min(was.size(), i + kLookAhead) && !inWas; ++k)
      if (was[k] == now[j]) inWas = k - i;
    if (inNow && (!inWas || inNow <= inWas)) {
      j += inNow;  // now[j .. j + inNow) are new
    } else if (inWas) {
      i += inWas;  // was[i .. i + inWas) are gone
    } else {
      ++i, ++j;
    }
  }
  const Box all{0, 0, target_.w, target_.h};
  std::vector<Box> boxes;
  Box spread;
  auto add = [&](const Op& op) {
    Box b = boundsOf(op) & all;
    if (b.empty()) return;
    spread = spread | b;
    if (boxes.size() <= kMaxDamage * 4) boxes.push_back(b);
  };
  for (size_t k = 0; k < was.size(); ++k)
    if (!drawnMatched_[k] && !drawnHidden_[k]) add(was[k]);
  for (size_t k = 0; k < now.size(); ++k)
    if (!matched_[k] && !hidden_[k]) add(now[k]);
  if (boxes.size() > kMaxDamage * 4) boxes.assign(1, spread);

  // What draws differently in part is drawn whole: each area grows over such an operation of
  // the new frame that it touches, until none sticks out.
  auto grow = [&](Box& area) {
    for (bool again = true; again;) {
      again = false;
      for (const Op& op : now) {
        if (!op.wholeOnly()) continue;
        Box b = boundsOf(op) & all;
        if (!b.empty() && area.intersects(b) && !area.contains(b)) {
          area = area | b;
          again = true;
        }
      }
    }
  };
  // Areas that overlap, or lie so close that one rectangle round both costs little more, merge.
  auto merged = [](std::vector<Box>& list) {
    for (bool again = true; again;) {
      again = false;
      for (size_t a = 0; a < list.size() && !again; ++a)
        for (size_t b = a + 1; b < list.size(); ++b) {
          Box u = list[a] | list[b];
          if (list[a].intersects(list[b]) || u.area() <= list[a].area() + list[b].area() + 4096) {
            list[a] = u;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(b));
            again = true;
            break;
          }
        }
    }
  };
  merged(boxes);
  for (Box& b : boxes) grow(b);
  merged(boxes);
  if (boxes.size() > kMaxDamage) boxes.assign(1, spread);
  long long area = 0;
  for (const Box& b : boxes) area += b.area();
  whole = static_cast<double>(area) > kWholeFrameShare * static_cast<double>(all.area());
  return boxes;
}

// ---- building a frame ----

void Renderer::collect(const Clip& clip, const Matrix& parent, double parentAlpha) {
  if (!clip.visible()) return;
  double alpha = parentAlpha * std::clamp(clip.alpha(), 0.0, 1.0);
  if (alpha <= 0) return;
  Matrix m = parent * clip.localMatrix();
  if (!m.invertible()) return;  // scaled to nothing
  // A scroll window: nothing of the subtree draws outside it.
  const auto& window = clip.window();
  if (window) {
    pushClipRect(m.apply(*window));
    if (visible_.empty()) {
      popClipRect();
      return;
    }
  }

  collectGlows(clip, m, alpha, false);
  collectLook(clip, m, alpha);
  collectGlows(clip, m, alpha, true);
  for (const ClipPtr& c : clip.children()) collect(*c, m, alpha);
  if (window) popClipRect();
}

namespace {
// Pixels whose centres lie in [lo, hi): neighbouring rectangles neither overlap nor leave a gap.
int pixelEdge(float v) {
  return static_cast<int>(std::ceil(v - 0.5f));
}
}  // namespace

bool Renderer::onOutput(const Matrix& m, const Rect& rc) const {
  double l = 0, t = 0, r = 0, b = 0;
  bool first = true;
  for (Point q : {Point{rc.x, rc.y}, Point{rc.right(), rc.y}, Point{rc.right(), rc.bottom()},
                  Point{rc.x, rc.bottom()}}) {
    q = m.apply(q);
    q = {q.x * sx_, q.y * sy_};
    if (first) l = r = q.x, t = b = q.y;
    l = std::min(l, q.x), t = std::min(t, q.y), r = std::max(r, q.x), b = std::max(b, q.y);
    first = false;
  }
  return Rect{l, t, r - l, b - t}.intersects(visible_);
}

void Renderer::addRect(const Matrix& m, const Rect& rc, uint32_t argb, double alpha,
                       SDL_Texture* tex, uint64_t texId, int tw, int th, double u, double v,
                       bool picture) {
  if (rc.empty()) return;
  Rgba c = rgbaOf(argb, alpha);
  if (c.a == 0) return;
  Point p[4] = {m.apply(Point{rc.x, rc.y}), m.apply(Point{rc.right(), rc.y}),
                m.apply(Point{rc.right(), rc.bottom()}), m.apply(Point{rc.x, rc.bottom()})};
  for (Point& q : p) q = {q.x * sx_, q.y * sy_};
  double l = p[0].x, t = p[0].y, r = p[0].x, b = p[0].y;
  for (const Point& q : p)
    l = std::min(l, q.x), t = std::min(t, q.y), r = std::max(r, q.x), b = std::max(b, q.y);
  if (!Rect{l, t, r - l, b - t}.intersects(visible_)) return;  // off screen

  Op op;
  op.a = c.a;
  op.rgb = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
  op.tex = tex;
  op.texId = texId;
  op.tw = tw;
  op.th = th;
  std::copy(std::begin(clipPx_), std::end(clipPx_), std::begin(op.clip));
  // Upright and unflipped (a fill may be flipped): a rectangle of pixels, no triangles.
  bool upright = m.b == 0 && m.c == 0 && (!tex || (m.a > 0 && m.d > 0));
  const float fl = static_cast<float>(l), ft = static_cast<float>(t);
  const float fr = static_cast<float>(r), fb = static_cast<float>(b);
  if (upright && tex) {
    op.kind = Op::Kind::Copy;
    // Shown at its own size (text always is, at the design scale): one pixel per pixel, on
    // whole pixels, which is both sharp and a plain blit.
    int pw = static_cast<int>(std::lround(fr - fl));
    int ph = static_cast<int>(std::lround(fb - ft));
    if (std::abs((fr - fl) - static_cast<float>(tw)) < 1) pw = tw;
    if (std::abs((fb - ft) - static_cast<float>(th)) < 1) ph = th;
    op.px[0] = static_cast<int>(std::lround(fl)), op.px[1] = static_cast<int>(std::lround(ft));
    op.px[2] = pw, op.px[3] = ph;
    if (picture && (pw != tw || ph != th))
      if (const ScaledCache::Entry* e =
              scaled_.get(r_, tex, texId, tw, th, pw, ph, frameSerial_, nextId_)) {
        op.tex = e->texture, op.texId = e->id;
        op.tw = pw, op.th = ph;
      }
  } else if (upright) {
    op.kind = Op::Kind::Fill;
    op.px[0] = pixelEdge(fl), op.px[1] = pixelEdge(ft);
    op.px[2] = pixelEdge(fr) - op.px[0], op.px[3] = pixelEdge(fb) - op.px[1];
  } else {
    op.kind = Op::Kind::Geometry;
    for (int i = 0; i < 4; ++i)
      op.x[i] = static_cast<float>(p[i].x), op.y[i] = static_cast<float>(p[i].y);
    op.u = static_cast<float>(u);
    op.v = static_cast<float>(v);
    int x0 = static_cast<int>(std::floor(fl)), y0 = static_cast<int>(std::floor(ft));
    op.px[0] = x0, op.px[1] = y0;
    op.px[2] = static_cast<int>(std::ceil(fr)) - x0,
    op.px[3] = static_cast<int>(std::ceil(fb)) - y0;
  }
  if (op.px[2] <= 0 || op.px[3] <= 0) return;  // covers no pixel's centre
  ops_.push_back(op);
}

// The band between `outer` and `inner` (inner lies inside outer), as four strips.
void Renderer::addRing(const Matrix& m, const Rect& outer, const Rect& inner, uint32_t argb,
                       double alpha) {
  addRect(m, {outer.x, outer.y, outer.w, inner.y - outer.y}, argb, alpha);
  addRect(m, {outer.x, inner.bottom(), outer.w, outer.bottom() - inner.bottom()}, argb, alpha);
  addRect(m, {outer.x, inner.y, inner.x - outer.x, inner.h}, argb, alpha);
  addRect(m, {inner.right(), inner.y, outer.right() - inner.right(), inner.h}, argb, alpha);
}

void Renderer::pushClipRect(const Rect& stageRect) {
  clipStack_.push_back(visible_);
  Rect r{stageRect.x * sx_, stageRect.y * sy_, stageRect.w * sx_, stageRect.h * sy_};
  double l = std::max(r.x, visible_.x), t = std::max(r.y, visible_.y);
  double rr = std::min(r.right(), visible_.right()), b = std::min(r.bottom(), visible_.bottom());
  visible_ = {l, t, std::max(0.0, rr - l), std::max(0.0, b - t)};
  clipPx_[0] = pixelEdge(static_cast<float>(visible_.x));
  clipPx_[1] = pixelEdge(static_cast<float>(visible_.y));
  clipPx_[2] = std::max(0, pixelEdge(static_cast<float>(visible_.right())) - clipPx_[0]);
  clipPx_[3] = std::max(0, pixelEdge(static_cast<float>(visible_.bottom())) - clipPx_[1]);
}

void Renderer::popClipRect() {
  if (clipStack_.empty()) return;
  visible_ = clipStack_.back();
  clipStack_.pop_back();
  if (clipStack_.empty()) {
    clipPx_[0] = clipPx_[1] = 0, clipPx_[2] = target_.w, clipPx_[3] = target_.h;
    return;
  }
  clipPx_[0] = pixelEdge(static_cast<float>(visible_.x));
  clipPx_[1] = pixelEdge(static_cast<float>(visible_.y));
  clipPx_[2] = std::max(0, pixelEdge(static_cast<float>(visible_.right())) - clipPx_[0]);
  clipPx_[3] = std::max(0, pixelEdge(static_cast<float>(visible_.bottom())) - clipPx_[1]);
}

void Renderer::collectLook(const Clip& clip, const Matrix& m, double alpha) {
  const content::Look& look = clip.definition().look;
  Rect box = clip.box();
  bool knockout = false;
  for (const auto& f : clip.filters()) knockout = knockout || f.knockout;

  if (!look.isText && !box.empty() && !knockout) {
    // A picture wholly off the output shows nothing (nor its caption): it is not decoded.
    if (clip.definition().pictureAt(clip.state()) && !onOutput(m, box)) return;
    if (const Image* img = imageFor(clip)) {
      addRect(m, box, 0xFFFFFFFF, alpha, img->texture, img->id, img->w, img->h, 1, 1, true);
      // A state drawn by its picture shows the picture alone: no caption printed over the art.
      if (clip.definition().pictureAt(clip.state())) return;
    } else {
      uint32_t fill = look.fill ? *look.fill : defaultFill(clip.className());
      if (!look.fill && onPlaceholder) onPlaceholder(clip);
      addRect(m, box, fill, alpha);
      uint32_t stroke = look.stroke ? *look.stroke : darker(fill | 0xFF000000);
      // One design unit wide whatever the clip's own scale.
      double tx = std::min(1 / axisX(m), box.w / 2), ty = std::min(1 / axisY(m), box.h / 2);
      addRing(m, box, grown(box, -tx, -ty), stroke, alpha);
      if (look.showName && !clip.name().empty()) collectName(clip, m, alpha, box, fill);
    }
  }
  if (!clip.text().empty()) collectText(clip, m, alpha, textStyleOf(clip), clip.text(), box);
}

void Renderer::collectGlows(const Clip& clip, const Matrix& m, double alpha, bool inner) {
  if (clip.filters().empty()) return;
  Rect area = clip.box();
  if (area.empty()) area = clip.localBounds();  // a container glows around its children
  if (area.empty()) return;
  double ux = 1 / axisX(m), uy = 1 / axisY(m);  // one design unit in local units
  for (const GlowFilter& g : clip.filters()) {
    if (g.inner != inner) continue;
    double extent = std::max({g.blurX, g.blurY, 1.0});
    int rings = std::clamp(static_cast<int>(std::lround(extent / 2)), 2, 8);
    double step = extent / rings;
    double base = std::clamp(g.alpha, 0.0, 1.0) * std::clamp(0.4 * g.strength, 0.0, 1.0) * alpha;
    for (int i = 0; i < rings; ++i) {
      double fade = 1 - (i + 0.5) / rings;  // strongest next to the edge
      uint32_t c = 0xFF000000u | (g.color & 0xFFFFFF);
      double d0 = i * step, d1 = (i + 1) * step;
      if (inner) {
        Rect outer = grown(area, -d0 * ux, -d0 * uy), in = grown(area, -d1 * ux, -d1 * uy);
        if (in.empty()) break;
        addRing(m, outer, in, c, base * fade);
      } else {
        addRing(m, grown(area, d1 * ux, d1 * uy), grown(area, d0 * ux, d0 * uy), c, base * fade);
      }
    }
  }
}

void Renderer::collectName(const Clip& clip, const Matrix& m, double alpha, const Rect& box,
                           uint32_t fill) {
  double k = std::clamp(kNameSize * axisY(m) * outScale_, kMinPx, kMaxPx) / kNameSize;
  int px = static_cast<int>(std::lround(kNameSize * k));
  const TextEntry* t = textTexture(
      {clip.name(), "english", px, darker(fill) & 0xFFFFFF, false, kNameSize, 0, kAlignLeft});
  if (!t) return;
  double pad = 2 / axisY(m);
  Rect rc{box.x + pad - t->ox * kNameSize / px, box.y + pad - t->oy * kNameSize / px,
          t->w * kNameSize / px, t->h * kNameSize / px};
  // Clipped to the box so a small clip's name does not spill over its neighbours.
  double fw = std::min(1.0, (box.w - pad) / rc.w), fh = std::min(1.0, (box.h - pad) / rc.h);
  if (fw <= 0 || fh <= 0) return;
  addRect(m, {rc.x, rc.y, rc.w * fw, rc.h * fh}, 0xFFFFFFFF, alpha, t->texture, t->id,
          static_cast<int>(std::lround(t->w * fw)), static_cast<int>(std::lround(t->h * fh)), fw,
          fh);
}

void Renderer::collectText(const Clip& clip, const Matrix& m, double alpha,
                           const content::TextStyle& style, const std::string& text,
                           const Rect& box) {
  double size = style.size > 0 ? style.size : 14;
  bool boxed = !box.empty();
  // The size is chosen in the clip's own units, as layoutText chooses it, whatever the scale.
  const Measure* fit = boxed ? &fitText(text, language_, style, box.w, box.h) : nullptr;
  if (fit) size = fit->size;
  // Rendered at the pixel size it shows at, so scaled windows get sharp glyphs; the lines are
  // those of the layout in local units.
  int px = static_cast<int>(std::lround(std::clamp(size * axisY(m) * outScale_, kMinPx, kMaxPx)));
  double k = px / size;  // texture pixels per local unit
  double pad = boxed ? sidePad(box.w) : 0;
  double wrap = boxed ? std::max(1.0, box.w - 2 * pad) : 0;
  const TextEntry* t = textTexture(
      {text, language_, px, style.color & 0xFFFFFF, style.bold, size, wrap, alignOf(style)},
      fit && fit->drawn ? &fit->layout : nullptr);
  if (!t) return;
  double w = t->boxW, h = t->boxH;
  double ax = boxed ? box.x + pad : 0, aw = boxed ? box.w - 2 * pad : 0;
  // A box's sides follow the direction; a text without a box keeps its anchor.
  const int side = boxed ? t->align : alignOf(style);
  double x = side == kAlignLeft ? ax : side == kAlignRight ? ax + aw - w : ax + (aw - w) / 2;
  double y = boxed ? box.y + (box.h - h) / 2 : 0;
  // The colour is in the texture; the operation carries the alpha.
  addRect(m, {x - t->ox / k, y - t->oy / k, t->w / k, t->h / k}, 0xFF000000u | 0xFFFFFF,
          rgbaOf(style.color, alpha).a / 255.0, t->texture, t->id, t->w, t->h);
}

// ---- drawing a frame ----

void blendFill(SDL_Surface* surface, const SDL_Rect& rc, uint32_t rgb, uint8_t alpha) {
  SDL_Rect in;
  SDL_Rect all{0, 0, surface->w, surface->h};
  if (!SDL_IntersectRect(&rc, &all, &in)) return;
  // As SDL: the colour premultiplied, then each channel (alpha too) d * (255 - a) / 255 + c, where
  // x / 255 for x <= 255 * 255 is (x + 1 + (x >> 8)) >> 8 exactly. No channel carries into the
  // next: d * (255 - a) / 255 + c * a / 255 <= 255.
  const uint32_t a = alpha, inva = 255 - a;
  const uint32_t add = a << 24 | (((rgb >> 16) & 0xFF) * a / 255) << 16 |
                       (((rgb >> 8) & 0xFF) * a / 255) << 8 | ((rgb & 0xFF) * a / 255);
  auto keep = [inva](uint32_t v) {
    uint32_t x = v * inva;
    return (x + 1 + (x >> 8)) >> 8;
  };
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) != 0) return;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  const __m128i mul = _mm_set1_epi16(static_cast<short>(inva));
  const __m128i plus = _mm_set1_epi32(static_cast<int>(add));
  auto keep8 = [&](__m128i v) {  // eight channels of 16 bits
    __m128i x = _mm_mullo_epi16(v, mul);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
#endif
  for (int y = in.y; y < in.y + in.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            static_cast<ptrdiff_t>(y) * surface->pitch) +
                in.x;
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= in.w; x += 4) {
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      __m128i lo = keep8(_mm_unpacklo_epi8(d, zero)), hi = keep8(_mm_unpackhi_epi8(d, zero));
      __m128i out = _mm_add_epi8(_mm_packus_epi16(lo, hi), plus);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), out);
    }
#endif
    for (; x < in.w; ++x) {
      uint32_t d = row[x];
      row[x] = (keep(d >> 24) << 24 | keep((d >> 16) & 0xFF) << 16 | keep((d >> 8) & 0xFF) << 8 |
                keep(d & 0xFF)) +
               add;
    }
  }
  if (lock) SDL_UnlockSurface(surface);
}

void Renderer::hideCovered() {
  hidden_.assign(ops_.size(), 0);
  covers_.clear();
  constexpr long long kOccluderArea = 1024;  // small fills hide little and would slow the search
  for (size_t i = ops_.size(); i-- > 0;) {
    const Op& op = ops_[i];
    Box px = boundsOf(op);
    bool hid = false;
    for (const Box& c : covers_)
      if (c.contains(px)) {
        hid = true;
        break;
      }
    if (hid) {
      hidden_[i] = 1;
      continue;
    }
    if (op.kind == Op::Kind::Fill && op.a == 255 && px.area() >= kOccluderArea)
      covers_.push_back(px);
  }
}

bool Renderer::covered(const Box& b) const {
  for (const Box& c : covers_)
    if (c.contains(b)) return true;
  return false;
}

void Renderer::execute(const Box& area, bool clearFirst) {
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_SetRenderDrawBlendMode(r_, mode);
  auto blend = [&](SDL_BlendMode m) {
    if (m != mode) SDL_SetRenderDrawBlendMode(r_, mode = m);
  };
  Box clipped{-1, -1, -1, -1};
  auto clipTo = [&](const Box& b) {
    if (b.x0 == clipped.x0 && b.y0 == clipped.y0 && b.x1 == clipped.x1 && b.y1 == clipped.y1)
      return;
    clipped = b;
    SDL_Rect rc{b.x0, b.y0, std::max(0, b.x1 - b.x0), std::max(0, b.y1 - b.y0)};
    SDL_RenderSetClipRect(r_, &rc);
  };
  const Box all{0, 0, target_.w, target_.h};
  if (clearFirst) {
    Rgba bg = rgbaOf(background_, 1);
    SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, bg.a);
    if (all.contains(area) && area.contains(all)) {
      SDL_RenderSetClipRect(r_, nullptr);
      SDL_RenderClear(r_);
    } else {
      clipTo(area);
      SDL_Rect rc{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
      SDL_RenderFillRect(r_, &rc);
    }
  }
  for (size_t i = 0; i < ops_.size(); ++i) {
    const Op& op = ops_[i];
    if (hidden_[i] || !boundsOf(op).intersects(area)) continue;
    clipTo(clipOf(op) & area);
    SDL_Rect rc{op.px[0], op.px[1], op.px[2], op.px[3]};
    switch (op.kind) {
      case Op::Kind::Fill: {
        if (op.a < 255 && pixels_ && 1LL * rc.w * rc.h >= kDirectBlendArea) {
          // Large translucent fills (shades, overlays) are most of a frame's cost in SDL's loop.
          Box in = boundsOf(op) & area;
          SDL_RenderFlush(r_);  // what was queued before lands first
          blendFill(pixels_, {in.x0, in.y0, in.x1 - in.x0, in.y1 - in.y0}, op.rgb, op.a);
          break;
        }
        // Opaque fills are plain stores; only translucent ones blend.
        blend(op.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, static_cast<uint8_t>(op.rgb >> 16),
                               static_cast<uint8_t>(op.rgb >> 8), static_cast<uint8_t>(op.rgb),
                               op.a);
        SDL_RenderFillRect(r_, &rc);
        break;
      }
      case Op::Kind::Copy: {
        SDL_Rect src{0, 0, op.tw, op.th};
        SDL_SetTextureAlphaMod(op.tex, op.a);
        SDL_RenderCopy(r_, op.tex, &src, &rc);
        break;
      }
      case Op::Kind::Geometry: {
        SDL_Color c{static_cast<uint8_t>(op.rgb >> 16), static_cast<uint8_t>(op.rgb >> 8),
                    static_cast<uint8_t>(op.rgb), op.a};
        const float us[4] = {0, op.u, op.u, 0}, vs[4] = {0, 0, op.v, op.v};
        SDL_Vertex v[4];
        for (int k = 0; k < 4; ++k) v[k] = {{op.x[k], op.y[k]}, c, {us[k], vs[k]}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        if (op.tex) SDL_SetTextureAlphaMod(op.tex, 255);  // the vertices carry the alpha
        blend(SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r_, op.tex, v, 4, idx, 6);
        break;
      }
    }
  }
}

const Renderer::Image* Renderer::imageFor(const Clip& clip) {
  const auto& module = clip.module();
  if (!module || module->assets.empty()) return nullptr;
  const content::ClassDef& def = clip.definition();
  const std::string* picture = def.pictureAt(clip.state());
  // A picture comes at the design size and at twice it: the one nearest the output's scale.
  const bool dense = picture && outScale_ >= 1.5;
  auto key = std::make_tuple(module.get(), &def, clip.state(), dense);
  if (auto it = chosen_.find(key); it != chosen_.end() && it->second.module.lock() == module)
    return it->second.image;
  const Image* img = nullptr;
  if (picture) {
    img = loadImage(module, content::pictureEntry(def.name, *picture, dense ? "@2x" : ""));
    if (!img)
      img = loadImage(module, content::pictureEntry(def.name, *picture, dense ? "" : "@2x"));
    // Art shown between its two sizes is smoothed, not blocky.
    if (img) SDL_SetTextureScaleMode(img->texture, SDL_ScaleModeLinear);
  } else {
    std::string dir = "assets/images/" + clip.className() + "/";
    img = loadImage(module, dir + std::to_string(clip.state()) + ".png");
    std::string label = clip.label();
    if (!img && !label.empty()) img = loadImage(module, dir + label + ".png");
  }
  chosen_[key] = {module, img};
  return img;
}

namespace {

// A PNG decoded straight into the texture's own memory in its byte order: one pass and no
// second copy, where a decoded surface would be converted and copied again. Pictures are most of
// the start-up's decoding. Only the software renderer's textures are memory of their own; another
// renderer's (SDL_RENDER_DRIVER=opengl) would keep a second copy of a streaming texture, so its
// pictures are decoded beside it and uploaded.
SDL_Texture* pngTexture(SDL_Renderer* r, std::span<const uint8_t> bytes, int& w, int& h,
                        std::string& why) {
  SDL_RendererInfo info{};
  const bool inPlace = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_Texture* t = nullptr;
  std::unique_ptr<uint8_t[]> staging;
  auto drop = [&] {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  };
  const PixelsFor intoTexture = [&](int width, int height, int& pitch) -> uint8_t* {
    drop();
    t = SDL_CreateTexture(r, SDL_PIXELFORMAT_BGRA32,
                          inPlace ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width,
                          height);
    void* pixels = nullptr;
    if (t && !inPlace) {
      staging = std::make_unique_for_overwrite<uint8_t[]>(size_t(width) * height * 4);
      pixels = staging.get();
      pitch = width * 4;
    }
    if (!t || (inPlace && SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0)) {
      why = sdlError();
      drop();
      return nullptr;
    }
    w = width;
    h = height;
    return static_cast<uint8_t*>(pixels);
  };
  const int direct = decodePackPng(bytes, intoTexture, why);
  if (direct < 0) {
    drop();
    return nullptr;
  }
  if (direct == 0) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
      why = png.message;
      drop();
      return nullptr;
    }
    png.format = PNG_FORMAT_BGRA;  // SDL_PIXELFORMAT_BGRA32, unpremultiplied
    int pitch = 0;
    uint8_t* pixels = intoTexture(static_cast<int>(png.width), static_cast<int>(png.height), pitch);
    if (!pixels || !png_image_finish_read(&png, nullptr, pixels, pitch, nullptr)) {
      if (pixels) why = png.message;
      png_image_free(&png);
      drop();
      return nullptr;
    }
  }
  if (inPlace) {
    SDL_UnlockTexture(t);
  } else if (SDL_UpdateTexture(t, nullptr, staging.get(), w * 4) != 0) {
    why = sdlError();
    drop();
  }
  return t;
}

}  // namespace

const Renderer::Image* Renderer::loadImage(const std::shared_ptr<const ModuleContent>& module,
                                           const std::string& entry) {
  auto key = std::make_pair(module.get(), entry);
  auto it = images_.find(key);
  if (it != images_.end() && it->second.module.lock() == module)
    return it->second.texture ? &it->second : nullptr;
  if (it != images_.end() && it->second.texture) SDL_DestroyTexture(it->second.texture);

  Image img{module, nullptr, 0};
  if (const auto* bytes = module->asset(entry)) {
    std::string why;
    // Every image the game draws is a PNG (pictures are rendered to PNG when packs are built).
    if (bytes->size() >= 8 && png_sig_cmp(bytes->data(), 0, 8) == 0) {
      img.texture = pngTexture(r_, *bytes, img.w, img.h, why);
    } else {
      why = "not a PNG";
    }
    if (img.texture) {
      SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
      img.id = nextId_++;
    } else {
      warnOnce("image \"" + entry + "\" of module \"" + module->content.module +
               "\" cannot be shown: " + why);
    }
  }
  Image& stored = images_[key] = img;
  return stored.texture ? &stored : nullptr;
}

const Renderer::TextEntry* Renderer::textTexture(const TextKey& key, const text::Layout* laid) {
  if (auto it = texts_.find(key); it != texts_.end()) {
    textLru_.splice(textLru_.begin(), textLru_, it->second.lru);
    it->second.usedIn = frameSerial_;
    return &it->second;
  }
  if (!textEngine_->ok()) {
    if (!fontFailed_) warnOnce("no font: texts are not drawn");
    fontFailed_ = true;
    return nullptr;
  }
  if (!textEngine_->failedFont().empty())
    warnOnce("font \"" + textEngine_->failedFont() + "\" cannot be opened; using " +
             kDefaultFontPath);
  text::Layout layout =
      laid ? *laid : textEngine_->layout(key.text, key.language, key.bold, key.size, key.wrap);
  textEngine_->shape(layout, key.language, key.text, key.bold);
  const int align = alignFor(key.align, layout.rtl);
  int ox = 0, oy = 0;
  SDL_Surface* s =
      textEngine_->render(layout, key.px / key.size, key.rgb, textAlign(align), key.bold, ox, oy);
  if (!s) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, s);
  int w = s->w, h = s->h;
  SDL_FreeSurface(s);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);

  // The least recently used go, but never one this frame already draws: with more texts on
  // screen than the limit the cache grows until a later frame.
  while (texts_.size() >= kTextCacheLimit) {
    auto old = texts_.find(textLru_.back());
    if (old->second.usedIn == frameSerial_) break;
    SDL_DestroyTexture(old->second.texture);
    texts_.erase(old);
    textLru_.pop_back();
  }
  textLru_.push_front(key);
  double widest = layout.width;
  for (const text::Line& l : layout.lines) widest = std::max(widest, l.glyphWidth * layout.size);
  TextEntry e;
  e.texture = tex;
  e.w = w, e.h = h, e.ox = ox, e.oy = oy;
  e.boxW = widest, e.boxH = layout.height;
  e.align = align;
  e.id = nextId_++;
  e.usedIn = frameSerial_;
  e.lru = textLru_.begin();
  auto [it, added] = texts_.emplace(key, e);
  return &it->second;
}

void Renderer::dropTexts() {
  for (auto& [k, e] : texts_) SDL_DestroyTexture(e.texture);
  texts_.clear();
  textLru_.clear();
  fitted_.clear();
  textEngine_->dropShapes();
  valid_ = false;
}

Renderer::Measure Renderer::measureAt(const std::string& text, const std::string& language,
                                      const content::TextStyle& style, double size, double boxW,
                                      double boxH) {
  Measure out;
  out.size = size;
  if (!textEngine_->ok()) return out;
  double pad = sidePad(boxW);
  double wrap = std::max(1.0, boxW - 2 * pad);
  out.layout = textEngine_->layout(text, language, style.bold, size, wrap);
  out.drawn = true;
  out.width = out.layout.width;
  out.height = out.layout.height;
  out.cutWord = out.layout.cutWord;
  // The line box is centred in the box and drawn unclipped: a line box taller than the box
  // still fits when its ink, where it lands, stays inside.
  bool tall = out.height > boxH;
  if (tall) {
    double top = (boxH - out.height) / 2;
    tall = out.layout.inkTop < out.layout.inkBottom &&
           (top + out.layout.inkTop < -0.5 || top + out.layout.inkBottom > boxH + 0.5);
  }
  out.fits = !out.cutWord && !tall && out.width <= boxW - 2 * pad + 0.5;
  return out;
}

const Renderer::Measure& Renderer::fitText(const std::string& text, const std::string& language,
                                           const content::TextStyle& style, double boxW,
                                           double boxH) {
  const double size = style.size > 0 ? style.size : 14;
  FitKey key{text, language, size, style.shrink, style.bold, boxW, boxH};
  if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
  Measure m = measureAt(text, language, style, size, boxW, boxH);
  if (m.drawn && !m.fits) {
    // The largest whole size below that fits, down to the floor; none fits: the floor, which
    // comes nearest.
    const double floorSize = shrinkFloor(style);
    for (double s = std::ceil(size) - 1; s >= floorSize - 1e-9; --s) {
      Measure smaller = measureAt(text, language, style, s, boxW, boxH);
      if (!smaller.drawn) break;
      m = std::move(smaller);
      if (m.fits) break;
    }
  } else if (m.fits && m.layout.splitPhrase) {
    // A Japanese phrase or Korean word broken inside fits, but one kept whole at a smaller size
    // reads better: the largest such size down to the floor, if any.
    const double floorSize = shrinkFloor(style);
    for (double s = std::ceil(size) - 1; s >= floorSize - 1e-9; --s) {
      Measure smaller = measureAt(text, language, style, s, boxW, boxH);
      if (smaller.fits && !smaller.layout.splitPhrase) {
        m = std::move(smaller);
        break;
      }
    }
  }
  if (fitted_.size() >= kFitCacheLimit) fitted_.clear();
  return fitted_.emplace(std::move(key), std::move(m)).first->second;
}

Renderer::TextLayout Renderer::layoutText(const std::string& text, const content::TextStyle& style,
                                          double boxW, double boxH, const std::string& language,
                                          double scale) {
  TextLayout out;
  const std::string& lang = language.empty() ? language_ : language;
  const Measure& m = fitText(text, lang, style, boxW, boxH);
  if (!m.drawn) return out;
  out.drawn = true;
  out.size = m.size;
  out.width = m.width;
  out.height = m.height;
  out.cutWord = m.cutWord;
  out.rtl = m.layout.rtl;
  out.missingGlyphs = m.layout.missingGlyphs;
  for (const text::Line& l : m.layout.lines) out.lines.push_back({l.visual, l.rtl, l.width});
  out.fits = m.fits && out.missingGlyphs.empty();
  // A line box taller than the box fits by its ink: drawn at this scale, as collectText draws
  // it, the ink must stay in the box there too, within what drawing adds to the outlines'
  // extents (half a unit, and two output pixels for hinting and antialiased edges).
  if (out.fits && scale > 0 && m.height > boxH) {
    int px = static_cast<int>(std::lround(std::clamp(m.size * scale, kMinPx, kMaxPx)));
    double k = px / m.size;
    text::Layout drawn = m.layout;
    textEngine_->shape(drawn, lang, text, style.bold);
    int ox = 0, oy = 0;
    SDL_Surface* s = textEngine_->render(
        drawn, k, 0xFFFFFF, textAlign(alignFor(alignOf(style), drawn.rtl)), style.bold, ox, oy);
    if (s) {
      auto [first, last] = inkRows(s);
      double top = (boxH - m.height) / 2, slack = 0.5 + 2 / k;
      if (first < last && (top + (first - oy) / k < -slack || top + (last - oy) / k > boxH + slack))
        out.fits = false;
      SDL_FreeSurface(s);
    }
  }
  return out;
}

// ---- screenshots ----

Status saveScreenshot(const Stage& stage, const std::string& pngPath, const std::string& fontPath,
                      int width, int height) {
  if (width <= 0 || height <= 0) {
    width = static_cast<int>(std::lround(stage.width()));
    height = static_cast<int>(std::lround(stage.height()));
  }
  if (width <= 0 || height <= 0) return Status::fail("screenshot: the stage has no size");
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return Status::fail("screenshot: " + sdlError());
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface);
  if (!sr) {
    SDL_FreeSurface(surface);
    return Status::fail("screenshot: " + sdlError());
  }
  Status result = okStatus();
  {
    Scale2D s = fillScale(width, height, stage);
    SDL_RenderSetScale(sr, static_cast<float>(s.x), static_cast<float>(s.y));
    Renderer renderer(sr, fontPath, surface);
    renderer.draw(stage);
    SDL_RenderFlush(sr);
    // ARGB8888 words are B, G, R, A bytes in memory.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&png, pngPath.c_str(), 0, surface->pixels, surface->pitch,
                                 nullptr))
      result = Status::fail("screenshot \"" + pngPath + "\": " + png.message);
    png_image_free(&png);
  }
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
  return result;
}

}  // namespace qm
