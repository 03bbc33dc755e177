#include "runtime/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <tuple>

namespace qm {

namespace {

constexpr double kNameSize = 10;  // design units: small, still readable at the design size
constexpr double kMinPx = 4, kMaxPx = 256;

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

SDL_Vertex vertex(const Matrix& m, double x, double y, Rgba c, float u, float v) {
  Point p = m.apply(Point{x, y});
  return {{static_cast<float>(p.x), static_cast<float>(p.y)}, {c.r, c.g, c.b, c.a}, {u, v}};
}

// A local rectangle, transformed: drawn as two triangles so rotation and flips need no special
// case.
void quad(SDL_Renderer* r, SDL_Texture* tex, const Matrix& m, const Rect& rc, Rgba c) {
  if (rc.empty() || c.a == 0) return;
  SDL_Vertex v[4] = {vertex(m, rc.x, rc.y, c, 0, 0), vertex(m, rc.right(), rc.y, c, 1, 0),
                     vertex(m, rc.right(), rc.bottom(), c, 1, 1),
                     vertex(m, rc.x, rc.bottom(), c, 0, 1)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, tex, v, 4, idx, 6);
}

// The band between `outer` and `inner` (inner lies inside outer), as four strips.
void ring(SDL_Renderer* r, const Matrix& m, const Rect& outer, const Rect& inner, Rgba c) {
  quad(r, nullptr, m, {outer.x, outer.y, outer.w, inner.y - outer.y}, c);
  quad(r, nullptr, m, {outer.x, inner.bottom(), outer.w, outer.bottom() - inner.bottom()}, c);
  quad(r, nullptr, m, {outer.x, inner.y, inner.x - outer.x, inner.h}, c);
  quad(r, nullptr, m, {inner.right(), inner.y, outer.right() - inner.right(), inner.h}, c);
}

Rect grown(const Rect& rc, double dx, double dy) {
  return {rc.x - dx, rc.y - dy, rc.w + 2 * dx, rc.h + 2 * dy};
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
  return std::tie(text, px, rgb, bold, wrap, align) <
         std::tie(o.text, o.px, o.rgb, o.bold, o.wrap, o.align);
}

Renderer::Renderer(SDL_Renderer* renderer, std::string fontPath)
    : r_(renderer), fontPath_(std::move(fontPath)) {
  if (fontPath_.empty()) fontPath_ = kDefaultFontPath;
  ttf_ = TTF_Init() == 0;
  if (!ttf_) fontFailed_ = true;
}

Renderer::~Renderer() {
  for (auto& [k, e] : texts_) SDL_DestroyTexture(e.texture);
  for (auto& [k, img] : images_)
    if (img.texture) SDL_DestroyTexture(img.texture);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  for (auto& [k, f] : fallbackFonts_)
    if (f) TTF_CloseFont(f);
  if (ttf_) TTF_Quit();
}

void Renderer::warnOnce(const std::string& message) {
  if (warned_.emplace(message, true).second && warn) warn(message);
}

void Renderer::draw(const Stage& stage) {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r_, &sx, &sy);
  outScale_ = std::sqrt(static_cast<double>(sx) * sy);
  if (!(outScale_ > 0)) outScale_ = 1;

  // Images of modules that were unloaded go with them.
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.module.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }

  windows_.clear();
  SDL_RenderSetClipRect(r_, nullptr);
  Rgba bg = rgbaOf(background_, 1);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderClear(r_);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  if (stage.root()) drawClip(*stage.root(), Matrix{}, 1);
}

void Renderer::drawClip(const Clip& clip, const Matrix& parent, double parentAlpha) {
  if (!clip.visible()) return;
  double alpha = parentAlpha * std::clamp(clip.alpha(), 0.0, 1.0);
  if (alpha <= 0) return;
  Matrix m = parent * clip.localMatrix();
  if (!m.invertible()) return;  // scaled to nothing
  const auto& window = clip.window();
  if (window && !pushWindow(m.apply(*window))) return;  // nothing of it shows

  drawGlows(clip, m, alpha, false);
  drawLook(clip, m, alpha);
  drawGlows(clip, m, alpha, true);
  for (const ClipPtr& c : clip.children()) drawClip(*c, m, alpha);
  if (window) popWindow();
}

bool Renderer::pushWindow(const Rect& r) {
  auto edge = [](double v) { return static_cast<int>(std::lround(v)); };
  SDL_Rect rc{edge(r.x), edge(r.y), edge(r.right()) - edge(r.x), edge(r.bottom()) - edge(r.y)};
  if (!windows_.empty() && !SDL_IntersectRect(&windows_.back(), &rc, &rc)) return false;
  if (rc.w <= 0 || rc.h <= 0) return false;
  windows_.push_back(rc);
  SDL_RenderSetClipRect(r_, &rc);  // in design units: SDL applies the output scale
  return true;
}

void Renderer::popWindow() {
  windows_.pop_back();
  SDL_RenderSetClipRect(r_, windows_.empty() ? nullptr : &windows_.back());
}

void Renderer::drawLook(const Clip& clip, const Matrix& m, double alpha) {
  const content::Look& look = clip.definition().look;
  Rect box = clip.box();
  bool knockout = false;
  for (const auto& f : clip.filters()) knockout = knockout || f.knockout;

  if (!look.isText && !box.empty() && !knockout) {
    if (SDL_Texture* img = imageFor(clip)) {
      quad(r_, img, m, box, rgbaOf(0xFFFFFFFF, alpha));
    } else {
      uint32_t fill = look.fill ? *look.fill : defaultFill(clip.className());
      quad(r_, nullptr, m, box, rgbaOf(fill, alpha));
      uint32_t stroke = look.stroke ? *look.stroke : darker(fill | 0xFF000000);
      // One design unit wide whatever the clip's own scale.
      double tx = std::min(1 / axisX(m), box.w / 2), ty = std::min(1 / axisY(m), box.h / 2);
      ring(r_, m, box, grown(box, -tx, -ty), rgbaOf(stroke, alpha));
      if (look.showName && !clip.name().empty()) drawName(clip, m, alpha, box, fill);
    }
  }
  if (!clip.text().empty()) drawText(clip, m, alpha, textStyleOf(clip), clip.text(), box);
}

void Renderer::drawGlows(const Clip& clip, const Matrix& m, double alpha, bool inner) {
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
      Rgba c = rgbaOf(0xFF000000u | (g.color & 0xFFFFFF), base * fade);
      double d0 = i * step, d1 = (i + 1) * step;
      if (inner) {
        Rect outer = grown(area, -d0 * ux, -d0 * uy), in = grown(area, -d1 * ux, -d1 * uy);
        if (in.empty()) break;
        ring(r_, m, outer, in, c);
      } else {
        ring(r_, m, grown(area, d1 * ux, d1 * uy), grown(area, d0 * ux, d0 * uy), c);
      }
    }
  }
}

void Renderer::drawName(const Clip& clip, const Matrix& m, double alpha, const Rect& box,
                        uint32_t fill) {
  double k = std::clamp(kNameSize * axisY(m) * outScale_, kMinPx, kMaxPx) / kNameSize;
  int px = static_cast<int>(std::lround(kNameSize * k));
  const TextEntry* t = textTexture({clip.name(), px, darker(fill) & 0xFFFFFF, false, 0, 0});
  if (!t) return;
  double pad = 2 / axisY(m);
  Rect rc{box.x + pad, box.y + pad, t->w * kNameSize / px, t->h * kNameSize / px};
  // Clipped to the box so a small clip's name does not spill over its neighbours.
  double fw = std::min(1.0, (box.w - pad) / rc.w), fh = std::min(1.0, (box.h - pad) / rc.h);
  if (fw <= 0 || fh <= 0) return;
  Rgba c = rgbaOf(0xFF000000, alpha);
  c.r = c.g = c.b = 255;
  SDL_Vertex v[4] = {vertex(m, rc.x, rc.y, c, 0, 0),
                     vertex(m, rc.x + rc.w * fw, rc.y, c, static_cast<float>(fw), 0),
                     vertex(m, rc.x + rc.w * fw, rc.y + rc.h * fh, c, static_cast<float>(fw),
                            static_cast<float>(fh)),
                     vertex(m, rc.x, rc.y + rc.h * fh, c, 0, static_cast<float>(fh))};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, t->texture, v, 4, idx, 6);
}

void Renderer::drawText(const Clip& clip, const Matrix& m, double alpha,
                        const content::TextStyle& style, const std::string& text, const Rect& box) {
  double size = style.size > 0 ? style.size : 14;
  // Rendered at the pixel size it shows at, so scaled windows get sharp glyphs.
  int px = static_cast<int>(std::lround(std::clamp(size * axisY(m) * outScale_, kMinPx, kMaxPx)));
  double k = px / size;  // texture pixels per local unit
  int align = style.align == "left"    ? TTF_WRAPPED_ALIGN_LEFT
              : style.align == "right" ? TTF_WRAPPED_ALIGN_RIGHT
                                       : TTF_WRAPPED_ALIGN_CENTER;
  bool boxed = !box.empty();
  // A little room from the box's sides, where the outline is.
  double pad = boxed ? std::min(3.0, box.w / 8) : 0;
  int wrap = boxed ? std::max(1, static_cast<int>((box.w - 2 * pad) * k)) : 0;
  const TextEntry* t = textTexture({text, px, style.color & 0xFFFFFF, style.bold, wrap, align});
  if (!t) return;
  double w = t->w / k, h = t->h / k;
  double ax = boxed ? box.x + pad : 0, aw = boxed ? box.w - 2 * pad : 0;
  double x = align == TTF_WRAPPED_ALIGN_LEFT    ? ax
             : align == TTF_WRAPPED_ALIGN_RIGHT ? ax + aw - w
                                                : ax + (aw - w) / 2;
  double y = boxed ? box.y + (box.h - h) / 2 : 0;
  Rgba c = rgbaOf(style.color, alpha);
  c.r = c.g = c.b = 255;  // the colour is in the texture; the vertices carry the alpha
  quad(r_, t->texture, m, {x, y, w, h}, c);
}

SDL_Texture* Renderer::imageFor(const Clip& clip) {
  const auto& module = clip.module();
  if (!module || module->assets.empty()) return nullptr;
  std::string dir = "assets/images/" + clip.className() + "/";
  if (SDL_Texture* t = loadImage(module, dir + std::to_string(clip.state()) + ".png")) return t;
  std::string label = clip.label();
  if (!label.empty()) return loadImage(module, dir + label + ".png");
  return nullptr;
}

SDL_Texture* Renderer::loadImage(const std::shared_ptr<const ModuleContent>& module,
                                 const std::string& entry) {
  auto key = std::make_pair(module.get(), entry);
  auto it = images_.find(key);
  if (it != images_.end() && it->second.module.lock() == module) return it->second.texture;
  if (it != images_.end() && it->second.texture) SDL_DestroyTexture(it->second.texture);

  Image img{module, nullptr};
  if (const auto* bytes = module->asset(entry)) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (s) {
      img.texture = SDL_CreateTextureFromSurface(r_, s);
      SDL_FreeSurface(s);
    }
    if (img.texture) {
      SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
    } else {
      warnOnce("image \"" + entry + "\" of module \"" + module->content.module +
               "\" cannot be shown: " + sdlError());
    }
  }
  images_[key] = img;
  return img.texture;
}

TTF_Font* Renderer::font(int px, bool bold) {
  if (fontFailed_) return nullptr;
  auto key = std::make_pair(px, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), px);
  if (!f && fontPath_ != kDefaultFontPath) {
    warnOnce("font \"" + fontPath_ + "\" cannot be opened (" + sdlError() + "); using " +
             kDefaultFontPath);
    fontPath_ = kDefaultFontPath;
    f = TTF_OpenFont(fontPath_.c_str(), px);
  }
  if (!f) {
    warnOnce("no font: texts are not drawn (" + sdlError() + ")");
    fontFailed_ = true;
    return nullptr;
  }
  if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  fonts_[key] = f;
  return f;
}

namespace {
// Debian fonts that cover the scripts the primary font lacks; those installed are used.
constexpr const char* kFallbackFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",                   // Chinese, Japanese, Korean
    "/usr/share/fonts/truetype/tlwg/Loma.ttf",                          // Thai
    "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf",  // Devanagari
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",                  // much else
};

std::vector<uint32_t> codepoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    if (cp > ' ') out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}

bool covers(TTF_Font* f, const std::vector<uint32_t>& cps) {
  for (uint32_t cp : cps)
    if (!TTF_GlyphIsProvided32(f, cp)) return false;
  return true;
}
}  // namespace

TTF_Font* Renderer::fallback(size_t index, int px, bool bold) {
  if (fallbackPaths_.empty()) {
    for (const char* p : kFallbackFonts)
      if (FILE* f = std::fopen(p, "rb")) {
        std::fclose(f);
        fallbackPaths_.push_back(p);
      }
    if (fallbackPaths_.empty()) fallbackPaths_.push_back("");  // looked, none there
  }
  if (index >= fallbackPaths_.size() || fallbackPaths_[index].empty()) return nullptr;
  auto key = std::make_tuple(index, px, bold);
  if (auto it = fallbackFonts_.find(key); it != fallbackFonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fallbackPaths_[index].c_str(), px);
  if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  fallbackFonts_[key] = f;
  return f;
}

TTF_Font* Renderer::fontFor(const std::string& text, int px, bool bold) {
  TTF_Font* primary = font(px, bold);
  if (!primary) return nullptr;
  auto cps = codepoints(text);
  if (covers(primary, cps)) return primary;
  for (size_t i = 0; i < std::size(kFallbackFonts); ++i) {
    TTF_Font* f = fallback(i, px, bold);
    if (f && covers(f, cps)) return f;
  }
  return primary;
}

const Renderer::TextEntry* Renderer::textTexture(const TextKey& key) {
  if (auto it = texts_.find(key); it != texts_.end()) {
    textLru_.splice(textLru_.begin(), textLru_, it->second.lru);
    return &it->second;
  }
  TTF_Font* f = fontFor(key.text, key.px, key.bold);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, key.align);
  // Hebrew reads right to left and the shaper must be told; it finds Arabic's direction itself.
  bool rtl = false;
  for (uint32_t cp : codepoints(key.text))
    if ((cp >= 0x0590 && cp <= 0x05FF) || (cp >= 0xFB1D && cp <= 0xFB4F)) rtl = true;
  TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  SDL_Color col{static_cast<uint8_t>(key.rgb >> 16), static_cast<uint8_t>(key.rgb >> 8),
                static_cast<uint8_t>(key.rgb), 255};
  SDL_Surface* s =
      TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), col, static_cast<Uint32>(key.wrap));
  if (!s) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, s);
  int w = s->w, h = s->h;
  SDL_FreeSurface(s);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);

  while (texts_.size() >= kTextCacheLimit) {
    auto old = texts_.find(textLru_.back());
    SDL_DestroyTexture(old->second.texture);
    texts_.erase(old);
    textLru_.pop_back();
  }
  textLru_.push_front(key);
  auto [it, added] = texts_.emplace(key, TextEntry{tex, w, h, textLru_.begin()});
  return &it->second;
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
    Renderer renderer(sr, fontPath);
    renderer.draw(stage);
    SDL_RenderFlush(sr);
    if (IMG_SavePNG(surface, pngPath.c_str()) != 0)
      result = Status::fail("screenshot \"" + pngPath + "\": " + sdlError());
  }
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
  return result;
}

}  // namespace qm
