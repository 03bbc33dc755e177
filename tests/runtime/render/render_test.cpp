// Screenshots of small trees, read back pixel by pixel: fills, visibility and alpha, transforms,
// images from the module, text, glow, and the window-to-stage mapping.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/render/renderer.h"
#include "tests/runtime/display/fixture.h"
#include "tests/runtime/render/png_writer.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFill = 0xFF3366CC;

// One folder per run, removed when the tests end.
struct ScratchDir {
  fs::path path = fs::temp_directory_path() / ("qm_render_" + std::to_string(::getpid()));
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
} scratchDir;

fs::path scratch(const std::string& name) {
  fs::create_directories(scratchDir.path);
  return scratchDir.path / name;
}

struct Shot {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // ARGB
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * w + x)] | 0xFF000000; }
};

Shot readPng(const fs::path& path) {
  Shot shot;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return shot;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  shot.w = s->w;
  shot.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    shot.px.insert(shot.px.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  return shot;
}

int channelDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0})
    d = std::max(
        d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

uint32_t mix(uint32_t bg, uint32_t fg, double a) {
  uint32_t out = 0xFF000000;
  for (int shift : {16, 8, 0}) {
    double c = ((bg >> shift) & 0xFF) * (1 - a) + ((fg >> shift) & 0xFF) * a;
    out |= static_cast<uint32_t>(std::lround(c)) << shift;
  }
  return out;
}

ClassBuilder boxClass(std::string name, double w, double h, uint32_t fill = kFill) {
  ClassBuilder c(std::move(name));
  c.box(w, h);
  c.def.look.fill = fill;
  c.def.look.showName = false;
  return c;
}

struct RenderFixture : PlayerFixture {
  uint32_t bg = kDefaultBackground | 0xFF000000;
  Shot shoot(int w = 0, int h = 0) {
    fs::path png = scratch(::testing::UnitTest::GetInstance()->current_test_info()->name() +
                           std::string(".png"));
    auto s = saveScreenshot(player.stage(), png.string(), kDefaultFontPath, w, h);
    EXPECT_TRUE(s) << (s ? "" : s.error());
    return readPng(png);
  }
};

TEST(Render, ScreenshotHasTheSizeAndShowsTheBoxFilledOverTheBackground) {
  // {output size requested, expected size}; the design size fills the output in both directions.
  struct Case {
    int w, h, ew, eh;
  } table[] = {{0, 0, 800, 480}, {400, 240, 400, 240}, {1600, 240, 1600, 240}};
  RenderFixture f;
  f.load({boxClass("Box", 80, 40)});
  f.onStage("Box", "box")->setPosition(100, 200);  // covers 100..180 x 200..240
  for (auto [w, h, ew, eh] : table) {
    Shot s = f.shoot(w, h);
    ASSERT_EQ(s.w, ew);
    ASSERT_EQ(s.h, eh);
    double kx = ew / 800.0, ky = eh / 480.0;
    auto at = [&](double x, double y) {
      return s.at(static_cast<int>(x * kx), static_cast<int>(y * ky));
    };
    EXPECT_EQ(at(140, 220), kFill | 0xFF000000) << w << "x" << h;
    EXPECT_EQ(at(140, 300), f.bg) << "below the box";
    EXPECT_EQ(at(60, 220), f.bg) << "left of the box";
    EXPECT_EQ(at(700, 50), f.bg);
  }
}

TEST(Render, ClipsWithoutAFillGetDistinctDefaultsAndContainersDrawNothing) {
  RenderFixture f;
  ClassBuilder a("Alpha"), b("Beta"), group("Group");
  a.box(40, 40);
  b.box(40, 40);
  f.load({a, b, group});
  f.onStage("Alpha")->setPosition(0, 0);
  f.onStage("Beta")->setPosition(100, 0);
  f.onStage("Group")->setPosition(200, 0);
  ClipPtr code = Clip::make(&f.player.context(), 1, {}, 40, 40);
  code->setPosition(300, 0);
  f.player.stage().root()->addChild(code);
  Shot s = f.shoot();
  EXPECT_EQ(s.at(20, 20), defaultFill("Alpha"));
  EXPECT_EQ(s.at(120, 20), defaultFill("Beta"));
  EXPECT_NE(defaultFill("Alpha"), defaultFill("Beta"));
  EXPECT_EQ(s.at(220, 20), f.bg) << "a 0x0 container has no look";
  EXPECT_EQ(s.at(320, 20), defaultFill(code->className())) << "a clip made in code";
  EXPECT_NE(s.at(300, 20), s.at(320, 20)) << "the outline is darker than the fill";
}

TEST(Render, InvisibleAndTransparentSubtreesDrawNothingAndAlphaMultipliesDown) {
  RenderFixture f;
  f.load({boxClass("Box", 40, 40), ClassBuilder("Group")});
  auto place = [&](double x, ClipPtr parent = nullptr) {
    ClipPtr c = f.make("Box");
    c->setPosition(x, 0);
    (parent ? parent : f.player.stage().root())->addChild(c);
    return c;
  };
  place(0)->setVisible(false);
  place(100)->setAlpha(0);
  ClipPtr hidden = f.onStage("Group");
  hidden->setVisible(false);
  place(200, hidden);
  ClipPtr half = f.onStage("Group");
  half->setAlpha(0.5);
  place(300, half)->setAlpha(0.5);
  place(400)->setAlpha(1);

  Shot s = f.shoot();
  EXPECT_EQ(s.at(20, 20), f.bg) << "invisible";
  EXPECT_EQ(s.at(120, 20), f.bg) << "alpha 0";
  EXPECT_EQ(s.at(220, 20), f.bg) << "inside an invisible parent";
  EXPECT_LE(channelDistance(s.at(320, 20), mix(f.bg, kFill, 0.25)), 3) << "0.5 x 0.5";
  EXPECT_EQ(s.at(420, 20), kFill | 0xFF000000);
}

TEST(Render, StageMatricesPlaceScaledAndRotatedBoxes) {
  RenderFixture f;
  f.load({boxClass("Box", 10, 10), ClassBuilder("Group"), boxClass("Square", 100, 100)});
  // Scaled parent: the child's 10x10 box at local (5, 0) covers stage 110..130 x 50..70.
  ClipPtr parent = f.onStage("Group");
  parent->setPosition(100, 50);
  parent->setScale(2);
  ClipPtr child = f.make("Box");
  child->setPosition(5, 0);
  parent->addChild(child);
  // A square turned 45 degrees about its corner at (400, 100): a diamond below that point.
  ClipPtr turned = f.onStage("Square");
  turned->setPosition(400, 100);
  turned->setRotation(45);
  // Mirrored: the 10x10 box scaled by -2 in x from (600, 300) covers 580..600 x 300..310.
  ClipPtr mirrored = f.make("Box");
  mirrored->setPosition(600, 300);
  mirrored->setScaleX(-2);
  f.player.stage().root()->addChild(mirrored);

  Shot s = f.shoot();
  const struct {
    int x, y;
    bool filled;
  } table[] = {{120, 60, true},  {106, 60, false},  {128, 68, true},   {134, 60, false},
               {400, 170, true}, {400, 95, false},  {460, 105, false}, {330, 105, false},
               {590, 305, true}, {603, 305, false}, {577, 305, false}};
  for (auto [x, y, filled] : table) {
    if (filled)
      EXPECT_EQ(s.at(x, y), kFill | 0xFF000000) << x << "," << y;
    else
      EXPECT_EQ(s.at(x, y), f.bg) << x << "," << y;
  }
}

std::vector<uint8_t> solidPng(uint32_t argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  fs::path p = scratch("solid_" + std::to_string(argb) + ".png");
  IMG_SavePNG(s, p.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Render, AnImageForTheClassAndStateReplacesThePlaceholder) {
  RenderFixture f;
  ClassBuilder pic = boxClass("Pic", 40, 40, 0xFFCC0000);
  pic.def.stateCount = 3;
  pic.label(3, "open");
  auto m = moduleOf("art", {pic});
  m->assets["assets/images/Pic/1.png"] = solidPng(0xFF00AA00);
  m->assets["assets/images/Pic/open.png"] = solidPng(0xFF0000AA);
  m->assets["assets/images/Other/2.png"] = solidPng(0xFFAAAAAA);
  ASSERT_TRUE(f.player.mainDomain()->addModule(m));

  const std::pair<int, uint32_t> table[] = {
      {1, 0xFF00AA00},  // by number
      {2, 0xFFCC0000},  // none for this state: the placeholder fill
      {3, 0xFF0000AA},  // by label
  };
  ClipPtr c = f.onStage("Pic");
  c->setPosition(10, 10);
  for (auto [state, colour] : table) {
    c->gotoAndStop(state);
    EXPECT_EQ(f.shoot().at(30, 30), colour) << "state " << state;
  }
}

std::vector<uint8_t> pngOf(png_image image, const void* pixels, const void* colourMap) {
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colourMap);
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colourMap));
  png_image_free(&image);
  out.resize(size);
  return out;
}

// The same pixels written interlaced, which only libpng's general reading takes.
std::vector<uint8_t> interlacedPng(const std::vector<uint8_t>& rgba, int w, int h) {
  test::PngLayout l;
  l.w = w, l.h = h, l.interlace = PNG_INTERLACE_ADAM7;
  return test::writePng(l, rgba.data());
}

// The packer's pictures are palette or RGBA PNGs, which are read straight into pixels: each
// decodes to its palette's colours (clear, translucent and opaque entries, indices packed below
// 8 bits and not), drawn exactly as the same picture in RGBA and as libpng's general reading of
// it (interlaced) draw it.
TEST(Render, APalettePictureDrawsAsTheSamePictureInFullColour) {
  constexpr int kSide = 20;
  for (int colours : {4, 200}) {
    SCOPED_TRACE(std::to_string(colours) + " colours");
    std::vector<uint8_t> map(static_cast<size_t>(colours) * 4), index(kSide * kSide),
        full(kSide * kSide * 4);
    for (int i = 0; i < colours; ++i) {
      const uint8_t rgba[4] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i),
                               static_cast<uint8_t>(i * 11),
                               static_cast<uint8_t>(i == 0   ? 0
                                                    : i == 1 ? 128
                                                             : 255)};
      std::copy(std::begin(rgba), std::end(rgba), map.begin() + i * 4);
    }
    for (int k = 0; k < kSide * kSide; ++k) {
      index[k] = static_cast<uint8_t>((k % kSide * 3 + k / kSide * 7) % colours);
      std::copy_n(map.begin() + index[k] * 4, 4, full.begin() + k * 4);
    }
    png_image pal{}, rgba{};
    pal.version = rgba.version = PNG_IMAGE_VERSION;
    pal.width = rgba.width = pal.height = rgba.height = kSide;
    pal.format = PNG_FORMAT_RGBA_COLORMAP;
    pal.colormap_entries = static_cast<png_uint_32>(colours);
    rgba.format = PNG_FORMAT_RGBA;
    const std::vector<uint8_t> palPng = pngOf(pal, index.data(), map.data());
    ASSERT_GT(palPng.size(), 26u);
    ASSERT_EQ(palPng[25], 3) << "not a palette PNG";
    EXPECT_EQ(palPng[24], colours <= 4 ? 2 : 8) << "bits an index";

    RenderFixture f;
    auto m = moduleOf("art", {boxClass("Pal", kSide, kSide, 0xFFCC0000),
                              boxClass("Full", kSide, kSide, 0xFFCC0000),
                              boxClass("Lace", kSide, kSide, 0xFFCC0000)});
    m->assets["assets/images/Pal/1.png"] = palPng;
    m->assets["assets/images/Full/1.png"] = pngOf(rgba, full.data(), nullptr);
    m->assets["assets/images/Lace/1.png"] = interlacedPng(full, kSide, kSide);
    ASSERT_TRUE(f.player.mainDomain()->addModule(m));
    f.onStage("Pal")->setPosition(100, 100);
    f.onStage("Full")->setPosition(200, 100);
    f.onStage("Lace")->setPosition(300, 100);
    Shot s = f.shoot();
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const int i = index[y * kSide + x];
        ASSERT_EQ(s.at(100 + x, 100 + y), s.at(200 + x, 100 + y)) << x << "," << y;
        ASSERT_EQ(s.at(300 + x, 100 + y), s.at(200 + x, 100 + y)) << x << "," << y;
        const uint32_t opaque = 0xFF000000u | uint32_t{map[i * 4]} << 16 |
                                uint32_t{map[i * 4 + 1]} << 8 | map[i * 4 + 2];
        if (i == 0) {
          EXPECT_EQ(s.at(100 + x, 100 + y), f.bg);
        } else if (i >= 2) {
          EXPECT_EQ(s.at(100 + x, 100 + y), opaque);
        }
      }
  }
}

TEST(Render, APictureComesAtTheDensityNearestTheOutputScaleAndPrintsNoCaption) {
  RenderFixture f;
  ClassBuilder pic = boxClass("Pic", 40, 40, 0xFFCC0000);
  pic.def.stateCount = 2;
  pic.def.pictures = {{2, "lamp"}};
  pic.def.states = {{2, {}, {}, std::string("Lamp"), {}}};  // a caption the picture leaves out
  pic.def.look.text.size = 30;
  ClassBuilder sparse = boxClass("Sparse", 40, 40, 0xFFCC0000);
  sparse.def.pictures = {{1, "lamp"}};
  auto m = moduleOf("art", {pic, sparse});
  m->assets["assets/images/Pic/lamp.png"] = solidPng(0xFF00AA00);
  m->assets["assets/images/Pic/lamp@2x.png"] = solidPng(0xFF0000AA);
  m->assets["assets/images/Sparse/lamp.png"] = solidPng(0xFF00AA00);  // no double size
  ASSERT_TRUE(f.player.mainDomain()->addModule(m));
  ClipPtr c = f.onStage("Pic");
  c->setPosition(10, 10);
  ClipPtr s = f.onStage("Sparse");
  s->setPosition(100, 10);

  struct Case {
    int state, w, h;
    uint32_t colour, sparse;
  } table[] = {
      {1, 800, 480, 0xFFCC0000, 0xFF00AA00},   // before its first picture: the look
      {2, 800, 480, 0xFF00AA00, 0xFF00AA00},   // scale 1: the design size
      {2, 1000, 600, 0xFF00AA00, 0xFF00AA00},  // 1.25 is nearer 1
      {2, 1600, 960, 0xFF0000AA, 0xFF00AA00},  // scale 2: twice the size, where there is one
      {2, 1400, 840, 0xFF0000AA, 0xFF00AA00},  // 1.75 is nearer 2
  };
  for (const auto& tc : table) {
    c->gotoAndStop(tc.state);
    Shot shot = f.shoot(tc.w, tc.h);
    double k = tc.w / 800.0;
    auto at = [&](double x, double y) {
      return shot.at(static_cast<int>(x * k), static_cast<int>(y * k));
    };
    EXPECT_EQ(at(30, 30), tc.colour) << tc.state << " at " << tc.w;
    EXPECT_EQ(at(120, 30), tc.sparse) << tc.w;
    if (tc.state == 2) {  // the whole box is the picture: no caption, no outline
      int off = 0;
      for (int y = 11; y < 49; ++y)
        for (int x = 11; x < 49; ++x) off += at(x, y) != tc.colour;
      EXPECT_EQ(off, 0) << tc.w;
    }
  }
}

TEST(Render, UndecodableImageFallsBackToThePlaceholderWithOneWarning) {
  ClassBuilder pic = boxClass("Pic", 40, 40, 0xFFCC0000);
  auto m = moduleOf("art", {pic});
  m->assets["assets/images/Pic/1.png"] = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
  PlayerFixture f;
  ASSERT_TRUE(f.player.mainDomain()->addModule(m));
  f.onStage("Pic");

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface);
  std::vector<std::string> warnings;
  {
    Renderer r(sr, kDefaultFontPath);
    r.warn = [&](const std::string& w) { warnings.push_back(w); };
    r.draw(f.player.stage());
    r.draw(f.player.stage());
    SDL_RenderFlush(sr);
  }
  auto* px = static_cast<const uint32_t*>(surface->pixels);
  EXPECT_EQ(px[20 * surface->pitch / 4 + 20], 0xFFCC0000u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("assets/images/Pic/1.png"), std::string::npos) << warnings[0];
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
}

int inkIn(const Shot& s, int x0, int y0, int x1, int y1, uint32_t bg) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += channelDistance(s.at(x, y), bg) > 60;
  return n;
}

TEST(Render, TextFieldsDrawOnlyTheirTextAlignedInTheBox) {
  RenderFixture f;
  const char* aligns[] = {"left", "center", "right"};
  std::vector<ClassBuilder> classes;
  for (const char* a : aligns) {
    ClassBuilder field(a);
    field.box(240, 40);
    field.def.look.isText = true;
    field.def.look.fill = 0xFFFF0000;  // a text field ignores its fill
    field.def.look.text.color = 0xFF000000;
    field.def.look.text.size = 20;
    field.def.look.text.align = a;
    classes.push_back(field);
  }
  f.load(classes);
  for (int i = 0; i < 3; ++i) {
    ClipPtr c = f.onStage(aligns[i]);
    c->setPosition(0, 60.0 * i);
    c->setText("MMM");
  }
  Shot s = f.shoot();
  EXPECT_EQ(s.at(2, 2), f.bg) << "no fill, no outline";
  // Each field's ink lies in the third of its box that its alignment names.
  for (int i = 0; i < 3; ++i) {
    for (int third = 0; third < 3; ++third) {
      int ink = inkIn(s, 80 * third, 60 * i, 80 * third + 80, 60 * i + 40, f.bg);
      if (third == i)
        EXPECT_GT(ink, 20) << aligns[i];
      else
        EXPECT_EQ(ink, 0) << aligns[i] << " third " << third;
    }
  }
}

TEST(Render, LongTextWrapsToTheBoxWidth) {
  RenderFixture f;
  ClassBuilder field("Field");
  field.box(100, 120);
  field.def.look.isText = true;
  field.def.look.text.color = 0xFF000000;
  f.load({field});
  f.onStage("Field")->setText("one two three four five six seven eight nine ten");
  Shot s = f.shoot();
  EXPECT_EQ(inkIn(s, 100, 0, 300, 120, f.bg), 0) << "nothing past the box's right edge";
  EXPECT_GT(inkIn(s, 0, 0, 100, 50, f.bg), 20);
  EXPECT_GT(inkIn(s, 0, 70, 100, 120, f.bg), 20) << "several lines";
}

TEST(Render, PlacementTextStyleOverridesTheClassStyle) {
  PlayerFixture f;
  ClassBuilder label("Label");
  label.def.look.text.size = 12;
  ClassBuilder room("Room");
  room.child("plain", "Label", 1, 1).child("big", "Label", 1, 1);
  content::TextStyle big;
  big.size = 28;
  big.bold = true;
  room.lastChild().textStyle = big;
  f.load({label, room});
  ClipPtr r = f.onStage("Room");
  EXPECT_EQ(textStyleOf(*r->child("plain")).size, 12);
  EXPECT_EQ(textStyleOf(*r->child("big")).size, 28);
  EXPECT_TRUE(textStyleOf(*r->child("big")).bold);
}

TEST(Render, OuterGlowTintsAHaloAroundTheBoxInnerGlowInsideIt) {
  RenderFixture f;
  f.load({boxClass("Box", 60, 60)});
  GlowFilter glow;
  glow.color = 0xFF0000;
  glow.blurX = glow.blurY = 8;
  ClipPtr outer = f.onStage("Box");
  outer->setPosition(100, 100);
  outer->setFilters({glow});
  glow.inner = true;
  ClipPtr inner = f.onStage("Box");
  inner->setPosition(300, 100);
  inner->setFilters({glow});
  Shot s = f.shoot();
  EXPECT_GT(channelDistance(s.at(97, 130), f.bg), 40) << "just outside";
  EXPECT_EQ(s.at(80, 130), f.bg) << "beyond the halo";
  EXPECT_EQ(s.at(130, 130), kFill | 0xFF000000) << "the fill is untouched";
  EXPECT_EQ(s.at(297, 130), f.bg) << "an inner glow stays inside";
  EXPECT_GT(channelDistance(s.at(303, 130), kFill), 40) << "just inside";
  EXPECT_EQ(s.at(330, 130), kFill | 0xFF000000);
}

TEST(Render, AScrollWindowClipsItsSubtreeNestedWindowsIntersect) {
  RenderFixture f;
  f.load({boxClass("Slot", 80, 40), ClassBuilder("Group")});
  // window at stage 100..300 x 100..150; a scrolled row of slots at x -30, 60, 150, 240, 330.
  ClipPtr view = f.onStage("Group");
  view->setPosition(100, 100);
  view->setWindow({0, 0, 200, 50});
  ClipPtr row = f.make("Group");
  row->setX(-30);
  view->addChild(row);
  for (int k = 0; k < 5; ++k) {
    ClipPtr slot = f.make("Slot");
    slot->setX(90.0 * k);
    row->addChild(slot);
  }
  ClipPtr outside = f.onStage("Slot");  // beside the window, not in it: drawn
  outside->setPosition(400, 100);
  for (auto [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
    SCOPED_TRACE(std::to_string(w));
    Shot s = f.shoot(w, h);
    double k = w / 800.0;
    auto at = [&](double x, double y) {
      return s.at(static_cast<int>(x * k), static_cast<int>(y * k));
    };
    EXPECT_EQ(at(110, 120), kFill | 0xFF000000) << "slot 1, scrolled half out, inside";
    EXPECT_EQ(at(95, 120), f.bg) << "slot 1 left of the window";
    EXPECT_EQ(at(290, 120), kFill | 0xFF000000) << "slot 4 inside";
    EXPECT_EQ(at(305, 120), f.bg) << "slot 4 right of the window";
    EXPECT_EQ(at(450, 120), kFill | 0xFF000000) << "beside the window";
  }
  // A window inside a window shows only their common part; code may lift a window.
  row->setWindow({80, 0, 300, 50});  // stage 150..450, cut to 150..300
  Shot s = f.shoot();
  EXPECT_EQ(s.at(140, 120), f.bg);
  EXPECT_EQ(s.at(170, 120), kFill | 0xFF000000);
  EXPECT_EQ(s.at(305, 120), f.bg);
  view->clearWindow();
  s = f.shoot();
  EXPECT_EQ(s.at(320, 120), kFill | 0xFF000000);
  EXPECT_EQ(s.at(140, 120), f.bg);
}

TEST(Render, TextCacheStaysBounded) {
  PlayerFixture f;
  ClipPtr c = Clip::make(&f.player.context(), 1, {}, 100, 20);
  f.player.stage().root()->addChild(c);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface);
  {
    Renderer r(sr, kDefaultFontPath);
    for (size_t i = 0; i < Renderer::kTextCacheLimit + 40; ++i) {
      c->setText("t" + std::to_string(i));
      r.draw(f.player.stage());
    }
    EXPECT_EQ(r.cachedTexts(), Renderer::kTextCacheLimit);
  }
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
}

// The fit check's measure: the renderer's own wrapping in a box, lines against its height, a word
// wider than a line counted as cut (not for Chinese and Japanese, which break anywhere).
TEST(Render, LayoutTextFitsWrapsAndFindsCutWords) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface);
  {
    Renderer r(sr, kDefaultFontPath);
    content::TextStyle style;
    style.size = 16;
    style.shrink = 1;  // measured at its size
    struct Case {
      const char* text;
      double w, h;
      bool fits, cut;
    } cases[] = {
        {"Play", 120, 30, true, false},
        {"Search the room and open the two locks", 120, 30, false, false},  // two lines
        {"Search the room and open the two locks", 120, 90, true, false},   // wraps in
        {"Unverantwortlichkeitserklärung", 120, 90, false, true},           // one long word
        {"部屋を調べて二つの鍵を開けてください", 120, 90, true, false},     // breaks anywhere
        {"افتح القفلين", 150, 30, true, false},
    };
    for (const Case& c : cases) {
      auto l = r.layoutText(c.text, style, c.w, c.h);
      EXPECT_TRUE(l.drawn) << c.text;
      EXPECT_EQ(l.fits, c.fits) << c.text << " " << l.width << " x " << l.height;
      EXPECT_EQ(l.cutWord, c.cut) << c.text;
    }
    // Every script of the game's languages has a font (tools/setup.sh installs them); a sign no
    // font has is found.
    for (const char* text : {"ملف", "קובץ", "फ़ाइल", "แฟ้ม", "文件", "檔案", "ファイル", "파일",
                             "Αρχείο", "Файл", "Tệp tin", "Dosya", "Soubor", "आप ■■", "คุณ ■■"})
      EXPECT_TRUE(r.layoutText(text, style, 200, 40).missingGlyphs.empty()) << text;
    auto none = r.layoutText("\U00013000", style, 200, 40);
    EXPECT_EQ(none.missingGlyphs, std::vector<uint32_t>{0x13000});
    EXPECT_FALSE(none.fits);
  }
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
}

// A text that does not fit shrinks to the largest whole size that does, down to its style's floor
// (never below 8); the box's height is judged by the ink as drawn, so a line box a little taller
// than a box still fits where nothing of it would show outside.
TEST(Render, LayoutTextShrinksToTheLargestSizeThatFitsDownToTheFloor) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface);
  {
    Renderer r(sr, kDefaultFontPath);
    struct Case {
      const char* what;
      const char* text;
      double size, shrink, w, h;
      bool fits, smaller;  // fits at the size used; that size is below the style's
    } cases[] = {
        {"fits as is", "Play", 16, 0.7, 120, 30, true, false},
        {"too tall at its size", "Search the room and open the two locks", 16, 0.7, 200, 30, true,
         true},
        {"a word too wide", "Bouteille cassée", 12, 0.7, 90, 20, true, true},
        {"cannot shrink enough", "Unverantwortlichkeitserklärung", 16, 0.7, 120, 90, false, true},
        {"the clip forbids it", "Search the room and open the two locks", 16, 1, 200, 30, false,
         false},
        {"a CJK title", "部屋を調べて二つの鍵を開けてください", 24, 0.7, 380, 28, true, true},
        // Its line box is a pixel taller than the box; its ink is not.
        {"a CJK line box taller than the box", "設定", 24, 0.7, 380, 28, true, false},
        {"a Thai line", "ค้นหาห้องและเปิดกุญแจสองดอก", 16, 0.7, 190, 24, true, true},
    };
    for (const Case& c : cases) {
      content::TextStyle style;
      style.size = c.size;
      style.shrink = c.shrink;
      auto l = r.layoutText(c.text, style, c.w, c.h);
      ASSERT_TRUE(l.drawn) << c.what;
      EXPECT_EQ(l.fits, c.fits) << c.what << ": size " << l.size << ", " << l.height;
      EXPECT_EQ(l.size < c.size, c.smaller) << c.what << ": size " << l.size;
      EXPECT_GE(l.size, std::max(c.size * c.shrink, 8.0) - 1e-9) << c.what;
      if (c.smaller && c.fits) {
        // The largest that fits: one size up does not.
        content::TextStyle up = style;
        up.size = l.size + 1, up.shrink = 1;
        EXPECT_FALSE(r.layoutText(c.text, up, c.w, c.h).fits) << c.what;
      }
    }
    // No floor below the legible size, whatever the share.
    content::TextStyle tiny;
    tiny.size = 10, tiny.shrink = 0.1;
    EXPECT_GE(r.layoutText("Unverantwortlichkeitserklärung", tiny, 40, 12).size, 8);
  }
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
}

// What the window draws is what layoutText measured: a text too tall for its box is drawn at the
// size it shrank to, so its ink stays inside the box; a clip that forbids it overflows.
TEST(Render, DrawingUsesTheSizeTheTextShrankTo) {
  RenderFixture f;
  ClassBuilder shrinks("Shrinks");
  shrinks.box(200, 30);
  shrinks.def.look.isText = true;
  shrinks.def.look.text.color = 0xFF000000;
  shrinks.def.look.text.size = 16;
  ClassBuilder fixed = shrinks;
  fixed.def.name = "Fixed";
  fixed.def.look.text.shrink = 1;
  f.load({shrinks, fixed});
  const char* text = "Search the room and open the two locks";
  for (auto [name, y] : {std::pair{"Shrinks", 100}, {"Fixed", 300}}) {
    ClipPtr c = f.onStage(name);
    c->setPosition(0, y);
    c->setText(text);
  }
  Shot s = f.shoot();
  EXPECT_GT(inkIn(s, 0, 100, 200, 130, f.bg), 20);
  EXPECT_EQ(inkIn(s, 0, 60, 200, 100, f.bg) + inkIn(s, 0, 130, 200, 170, f.bg), 0);
  EXPECT_GT(inkIn(s, 0, 260, 200, 300, f.bg) + inkIn(s, 0, 330, 200, 370, f.bg), 0);
}

// Japanese lines break between characters but never before the long-vowel mark or a small kana:
// "メニュー" three characters wide goes "メ" / "ニュー", not "メニュ" / "ー".
TEST(Render, JapaneseLinesDoNotStartWithTheLongVowelMark) {
  RenderFixture f;
  ClassBuilder field("Field");
  field.box(70, 60);  // three characters of 20 a line
  field.def.look.isText = true;
  field.def.look.text.color = 0xFF000000;
  field.def.look.text.size = 20;
  field.def.look.text.align = "left";
  field.def.look.text.shrink = 1;
  f.load({field});
  f.onStage("Field")->setText("メニュー");
  Shot s = f.shoot();
  // The second line reaches past its first character.
  EXPECT_GT(inkIn(s, 30, 30, 70, 60, f.bg), 20);
  EXPECT_GT(inkIn(s, 0, 0, 30, 30, f.bg), 20);
  EXPECT_EQ(inkIn(s, 30, 0, 70, 28, f.bg), 0) << "the first line holds one character";
}

// A renderer kept across frames over an off-screen surface, as the window keeps one.
struct Frames {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<Renderer> r = std::make_unique<Renderer>(sr, kDefaultFontPath, surface);
  ~Frames() {
    r.reset();
    SDL_DestroyRenderer(sr);
    SDL_FreeSurface(surface);
  }
  bool draw(const Stage& stage) {
    bool drew = r->draw(stage);
    SDL_RenderFlush(sr);
    return drew;
  }
  uint32_t at(int x, int y) const {
    return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] | 0xFF000000;
  }
};

TEST(Render, AFrameIsDrawnOnlyWhenSomethingOnScreenChanged) {
  RenderFixture f;
  ClassBuilder pic = boxClass("Pic", 40, 40, 0xFFCC0000);
  pic.def.stateCount = 2;
  auto m = moduleOf("art", {pic, boxClass("Box", 40, 40), ClassBuilder("Group")});
  m->assets["assets/images/Pic/2.png"] = solidPng(0xFF00AA00);
  ASSERT_TRUE(f.player.mainDomain()->addModule(m));
  ClipPtr group = f.onStage("Group");
  ClipPtr box = f.make("Box");
  group->addChild(box);
  box->setPosition(100, 100);
  ClipPtr other = f.make("Box");
  group->addChild(other);
  other->setPosition(300, 100);
  ClipPtr pic1 = f.onStage("Pic");
  pic1->setPosition(500, 100);
  ClipPtr label = Clip::make(&f.player.context(), 1, {}, 120, 30);
  label->setPosition(600, 300);
  label->setText("Play");
  f.player.stage().root()->addChild(label);

  Frames fr;
  // Every change a player could see, each followed by an unchanged frame.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"x", [&] { box->setX(101); }},
      {"y", [&] { box->setY(101); }},
      {"scale", [&] { box->setScaleX(1.5); }},
      {"rotation", [&] { box->setRotation(10); }},
      {"alpha", [&] { box->setAlpha(0.5); }},
      {"hidden", [&] { box->setVisible(false); }},
      {"shown", [&] { box->setVisible(true); }},
      {"a parent moved", [&] { group->setX(5); }},
      {"a parent's alpha", [&] { group->setAlpha(0.8); }},
      {"box size", [&] { other->setBoxSize(50, 20); }},
      {"text", [&] { label->setText("Stop"); }},
      {"text style",
       [&] {
         content::TextStyle st;
         st.color = 0xFF0000FF;
         label->setTextStyle(st);
       }},
      {"a state with an image", [&] { pic1->gotoAndStop(2); }},
      {"a state back to the placeholder", [&] { pic1->gotoAndStop(1); }},
      {"depth order", [&] { group->setChildIndex(other.get(), 0); }},
      {"filters", [&] { other->setFilters({GlowFilter{}}); }},
      {"a child removed", [&] { group->removeChild(other.get()); }},
      {"a child added", [&] { group->addChild(other); }},
      {"background", [&] { fr.r->setBackground(0xFF000000); }},
      {"output scale", [&] { SDL_RenderSetScale(fr.sr, 0.5f, 0.5f); }},
      {"invalidated", [&] { fr.r->invalidate(); }},
  };
  ASSERT_TRUE(fr.draw(f.player.stage())) << "the first frame";
  EXPECT_FALSE(fr.draw(f.player.stage())) << "nothing changed";
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_TRUE(fr.draw(f.player.stage())) << what;
    EXPECT_FALSE(fr.draw(f.player.stage())) << "after " << what;
  }
  // A change and its undoing between two frames leave the screen as it was.
  double x0 = box->x();
  box->setX(400);
  box->setX(x0);
  EXPECT_FALSE(fr.draw(f.player.stage()));
}

TEST(Render, TheFrameDrawnAfterAChangeShowsItAndNothingStaleRemains) {
  RenderFixture f;
  f.load({boxClass("Box", 40, 40)});
  ClipPtr box = f.onStage("Box");
  box->setPosition(100, 100);
  Frames fr;
  fr.draw(f.player.stage());
  EXPECT_EQ(fr.at(120, 120), kFill | 0xFF000000);
  box->setX(300);
  ASSERT_TRUE(fr.draw(f.player.stage()));
  EXPECT_EQ(fr.at(120, 120), f.bg) << "the old place is cleared";
  EXPECT_EQ(fr.at(320, 120), kFill | 0xFF000000);
}

TEST(Render, WhatIsOffScreenOrTransparentIsNotDrawn) {
  RenderFixture f;
  f.load({boxClass("Box", 40, 40), boxClass("Clear", 40, 40, 0x00FFFFFF)});
  ClipPtr box = f.onStage("Box");
  Frames fr;
  // {position, operations}: a box is its fill and the four strips of its outline, each dropped
  // where it lies off screen.
  const struct {
    double x, y;
    size_t ops;
  } table[] = {{100, 100, 5}, {-39, 100, 4}, {790, 470, 3}, {-40, 100, 0},
               {800, 100, 0}, {100, -40, 0}, {100, 480, 0}, {5000, -3000, 0}};
  for (auto [x, y, ops] : table) {
    box->setPosition(x, y);
    fr.draw(f.player.stage());
    EXPECT_EQ(fr.r->lastOps(), ops) << x << "," << y;
  }
  box->setPosition(100, 100);
  box->setRotation(30);
  fr.draw(f.player.stage());
  EXPECT_EQ(fr.r->lastOps(), 5u) << "turned";
  box->setPosition(-100, 100);
  fr.draw(f.player.stage());
  EXPECT_EQ(fr.r->lastOps(), 0u) << "turned, off screen";
  box->setVisible(false);
  ClipPtr clear = f.onStage("Clear");
  clear->setPosition(100, 100);
  fr.draw(f.player.stage());
  EXPECT_EQ(fr.r->lastOps(), 4u) << "a transparent fill: only its outline";
}

TEST(Render, WhatAnOpaqueFillCoversIsNotDrawnAndEverythingElseShows) {
  RenderFixture f;
  constexpr uint32_t kCover = 0xFF20A040;
  f.load({boxClass("Box", 40, 40), boxClass("Cover", 100, 100, kCover),
          boxClass("Glass", 100, 100, 0x8020A040), boxClass("Screen", 800, 480, 0xFF102030)});
  f.onStage("Screen");  // covers the whole target: no background to clear
  auto pair = [&](double x, const char* cover, double dx) {
    f.onStage("Box")->setPosition(x + dx, 130);
    f.onStage(cover)->setPosition(x, 100);
  };
  pair(100, "Cover", 30);   // hidden whole
  pair(300, "Cover", -20);  // sticks out on the left
  pair(500, "Glass", 30);   // seen through
  Shot s = f.shoot();
  EXPECT_EQ(s.at(150, 150), kCover | 0xFF000000);
  EXPECT_EQ(s.at(290, 150), kFill | 0xFF000000) << "the part outside the cover";
  EXPECT_EQ(s.at(330, 150), kCover | 0xFF000000);
  EXPECT_LE(channelDistance(s.at(550, 150), mix(kFill, kCover, 128 / 255.0)), 3)
      << "through a translucent cover";
  EXPECT_EQ(s.at(700, 400), 0xFF102030u) << "the screen-wide fill, not the background";
}

// A picture with a different colour and opacity in each pixel, so that a scaled copy drawn from
// other source pixels shows.
std::vector<uint8_t> patternPng() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 16; ++x)
      px[y * static_cast<uint32_t>(s->pitch) / 4 + x] =
          (0x60u + x * 9) << 24 | (x * 16) << 16 | (y * 16) << 8 | ((x ^ y) * 16);
  fs::path p = scratch("pattern.png");
  IMG_SavePNG(s, p.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Render, AFrameDrawnOverWhatChangedEqualsTheFrameDrawnWhole) {
  RenderFixture f;
  ClassBuilder pic = boxClass("Pic", 40, 40, 0xFFCC0000);
  auto m = moduleOf("art", {pic, boxClass("Box", 40, 40), boxClass("Shade", 800, 428, 0xA0101020),
                            boxClass("Glass", 120, 90, 0x6040A0F0),
                            boxClass("Panel", 300, 200, 0xFF205020), ClassBuilder("Group")});
  m->assets["assets/images/Pic/1.png"] = patternPng();
  ASSERT_TRUE(f.player.mainDomain()->addModule(m));
  ClipPtr room = f.onStage("Group");
  ClipPtr box = f.make("Box"), other = f.make("Box"), glass = f.make("Glass");
  for (auto& c : {box, other, glass}) room->addChild(c);
  box->setPosition(100, 100);
  other->setPosition(130, 120);
  glass->setPosition(400, 200);
  ClipPtr image = f.onStage("Pic");  // scaled up from 16 x 16
  image->setPosition(300, 300);
  ClipPtr strip = f.onStage("Group");  // a scroll window over a row
  strip->setPosition(500, 40);
  strip->setWindow({0, 0, 150, 50});
  ClipPtr row = f.make("Group");
  strip->addChild(row);
  for (int k = 0; k < 5; ++k) {
    ClipPtr slot = k == 2 ? f.make("Pic") : f.make("Box");
    slot->setX(45.0 * k);
    row->addChild(slot);
  }
  ClipPtr clock = Clip::make(&f.player.context(), 1, {}, 120, 30);
  clock->setPosition(640, 400);
  clock->setText("00:01");
  f.player.stage().root()->addChild(clock);
  ClipPtr shade = f.onStage("Shade");
  shade->setVisible(false);
  GlowFilter glow;
  glow.color = 0xFF0000;
  glow.blurX = glow.blurY = 6;

  Frames part, whole;
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"nothing", [] {}},
      {"a clock tick", [&] { clock->setText("00:02"); }},
      {"a move by whole pixels", [&] { box->setX(104); }},
      {"a move by less than a pixel", [&] { box->setX(104.3); }},
      {"a move under another box", [&] { other->setY(110.6); }},
      {"alpha", [&] { other->setAlpha(0.4); }},
      {"depth order", [&] { room->setChildIndex(other.get(), 0); }},
      {"turned", [&] { box->setRotation(20); }},
      {"turned on", [&] { box->setRotation(33); }},
      {"a translucent fill moved over others", [&] { glass->setPosition(90, 80); }},
      {"a scaled picture moved a little", [&] { image->setPosition(301.5, 299); }},
      {"a box moved onto the scaled picture", [&] { other->setPosition(310, 330); }},
      {"the row scrolled", [&] { row->setX(-20.5); }},
      {"the window moved", [&] { strip->setX(470); }},
      {"glow", [&] { other->setFilters({glow}); }},
      {"hidden", [&] { box->setVisible(false); }},
      {"removed", [&] { room->removeChild(glass.get()); }},
      {"the shade shown", [&] { shade->setVisible(true); }},
      {"under the shade, a tick", [&] { clock->setText("00:03"); }},
      {"under the shade, a move", [&] { other->setPosition(200, 140); }},
      {"the shade fading", [&] { shade->setAlpha(0.5); }},
      {"the shade gone, the box back",
       [&] {
         shade->setVisible(false);
         box->setVisible(true);
       }},
  };
  for (const auto& [what, step] : steps) {
    step();
    part.draw(f.player.stage());
    whole.r->invalidate();
    whole.draw(f.player.stage());
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x)
        if (part.at(x, y) != whole.at(x, y) && differ++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(differ, 0) << what << ": first at " << firstX << "," << firstY;
  }
  // Through a canvas, as a GPU target draws, the pixels are the same.
  Frames canvas;
  canvas.r->useCanvas();
  for (double x : {60.0, 61.0, 300.0}) {
    box->setX(x);
    canvas.draw(f.player.stage());
    part.draw(f.player.stage());
    int differ = 0;
    for (int y = 0; y < 480; ++y)
      for (int x2 = 0; x2 < 800; ++x2) differ += canvas.at(x2, y) != part.at(x2, y);
    EXPECT_EQ(differ, 0) << "through a canvas, the box at " << x;
  }
  // What moves under an opaque panel changes no pixel: nothing is drawn, and the next change
  // is drawn right.
  ClipPtr panel = f.onStage("Panel");
  panel->setPosition(50, 50);
  ASSERT_TRUE(part.draw(f.player.stage()));
  box->setPosition(150, 120);
  EXPECT_FALSE(part.draw(f.player.stage())) << "under the panel";
  panel->setVisible(false);
  ASSERT_TRUE(part.draw(f.player.stage()));
  whole.r->invalidate();
  whole.draw(f.player.stage());
  EXPECT_EQ(part.at(170, 140), whole.at(170, 140));
  EXPECT_EQ(part.at(170, 140), kFill | 0xFF000000) << "the box where it went";
}

// A picture shown at another size than its own is stretched once, to the size it is drawn at, and
// copied 1:1 from then on: the pixels of a scaled copy (within one), and a change beside or over
// it draws only the damage. The entries go with their pack.
TEST(Render, APictureAtAnotherSizeIsScaledOnceAndDrawnLikeAScaledCopyInPart) {
  RenderFixture f;
  auto domain =
      ClassDomain::make("art", f.player.mainDomain(), f.player.context(), f.player.registry());
  ClassBuilder pic = boxClass("Pic", 40, 40, 0xFFCC0000);
  pic.def.pictures = {{1, "pattern"}};  // smoothed between its sizes
  auto m = moduleOf("art", {pic, boxClass("Box", 10, 10)});
  const std::vector<uint8_t> png = patternPng();
  m->assets["assets/images/Pic/pattern.png"] = png;
  ASSERT_TRUE(domain->addModule(m));
  ClipPtr image = *domain->create("Pic");
  image->setPosition(300, 300);
  f.player.stage().root()->addChild(image);
  ClipPtr box = *domain->create("Box");
  box->setPosition(100, 100);
  f.player.stage().root()->addChild(box);

  for (auto [w, h] : {std::pair{1000, 600}, std::pair{700, 420}, std::pair{1280, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface);
    Scale2D k = fillScale(w, h, f.player.stage());
    SDL_RenderSetScale(sr, static_cast<float>(k.x), static_cast<float>(k.y));
    {
      Renderer r(sr, kDefaultFontPath, surface);
      ASSERT_TRUE(r.draw(f.player.stage()));
      SDL_RenderFlush(sr);
      EXPECT_EQ(r.scaledPictures().size(), 1u);
      // The same pixels as SDL's scaled copy of the picture over the background.
      SDL_Surface* ref = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_Renderer* rr = SDL_CreateSoftwareRenderer(ref);
      SDL_SetRenderDrawColor(rr, (kDefaultBackground >> 16) & 0xFF,
                             (kDefaultBackground >> 8) & 0xFF, kDefaultBackground & 0xFF, 255);
      SDL_RenderClear(rr);
      // Decoded into the renderer's own texture format, as the renderer decodes a PNG.
      SDL_Surface* decoded =
          IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_Texture* t = SDL_CreateTextureFromSurface(rr, argb);
      SDL_FreeSurface(argb);
      SDL_FreeSurface(decoded);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      auto px = [](double v) { return static_cast<int>(std::lround(v)); };
      SDL_Rect dst{px(300 * k.x), px(300 * k.y), px(340 * k.x) - px(300 * k.x),
                   px(340 * k.y) - px(300 * k.y)};
      SDL_RenderCopy(rr, t, nullptr, &dst);
      SDL_RenderFlush(rr);
      int worst = 0;
      for (int y = dst.y; y < dst.y + dst.h; ++y)
        for (int x = dst.x; x < dst.x + dst.w; ++x) {
          uint32_t a = static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
          uint32_t b = static_cast<const uint32_t*>(ref->pixels)[y * ref->pitch / 4 + x];
          worst = std::max(worst, channelDistance(a, b));
        }
      EXPECT_LE(worst, 1);
      SDL_DestroyTexture(t);
      SDL_DestroyRenderer(rr);
      SDL_FreeSurface(ref);

      // A box moved onto the picture: only round the two places is drawn, and the pixels are
      // the whole frame's.
      box->setPosition(310, 310);
      ASSERT_TRUE(r.draw(f.player.stage()));
      SDL_RenderFlush(sr);
      EXPECT_GT(r.lastDrawnPixels(), 0);
      EXPECT_LT(r.lastDrawnPixels(), 1LL * w * h / 10) << "the change drew the frame whole";
      EXPECT_EQ(r.scaledPictures().size(), 1u) << "scaled once";
      std::vector<uint32_t> part(static_cast<uint32_t*>(surface->pixels),
                                 static_cast<uint32_t*>(surface->pixels) + w * h);
      r.invalidate();
      r.draw(f.player.stage());
      SDL_RenderFlush(sr);
      int differ = 0;
      for (int i = 0; i < w * h; ++i)
        differ += part[i] != static_cast<uint32_t*>(surface->pixels)[i];
      EXPECT_EQ(differ, 0);
      box->setPosition(100, 100);

      // Unloaded with its pack, the picture's entries are gone.
      if (w == 1280) {
        image->removeFromParent();
        box->removeFromParent();
        image.reset();
        box.reset();
        domain->unload();
        domain.reset();
        m.reset();
        r.draw(f.player.stage());
        EXPECT_EQ(r.scaledPictures().size(), 0u);
        EXPECT_EQ(r.scaledPictures().bytes(), 0u);
      }
    }
    SDL_DestroyRenderer(sr);
    SDL_FreeSurface(surface);
  }
}

// The cache holds no more than its bytes: what an earlier frame drew makes room, oldest first;
// what the current frame draws stays, and a picture that does not fit beside it is not cached.
TEST(Render, ScaledPicturesStayWithinTheirBytes) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* src =
      SDL_CreateTexture(sr, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  ScaledCache cache(3 * 10 * 10 * 4);  // three 10 x 10 entries
  uint64_t ids = 1;
  auto get = [&](int h, uint64_t frame) { return cache.get(sr, src, 7, 4, 4, 10, h, frame, ids); };
  std::vector<uint64_t> made;
  for (int frame = 1; frame <= 4; ++frame) {  // 10 x 10, 10 x 9, 10 x 8, 10 x 7
    auto* e = get(11 - frame, frame);
    ASSERT_TRUE(e) << frame;
    made.push_back(e->id);
    EXPECT_LE(cache.bytes(), cache.maxBytes());
  }
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(get(7, 5)->id, made[3]) << "kept, not made again";
  EXPECT_NE(get(10, 5)->id, made[0]) << "the oldest made room";
  // Frame 6 draws three; a fourth does not fit beside them and is not cached.
  for (int h : {10, 9, 8}) ASSERT_TRUE(get(h, 6));
  EXPECT_EQ(get(7, 6), nullptr);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_LE(cache.bytes(), cache.maxBytes());
  cache.dropSource(7);
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
  SDL_DestroyTexture(src);
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
}

TEST(Render, TheDirectBlendGivesSdlsPixelsForEveryOpacityColourAndPixel) {
  // 259 x 4 pixels holding every value in each channel, alpha too (a row is blended four pixels
  // at a time, the last three one by one).
  auto fresh = [] {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 259, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    for (uint32_t y = 0; y < 4; ++y)
      for (uint32_t x = 0; x < 259; ++x)
        static_cast<uint32_t*>(s->pixels)[y * static_cast<uint32_t>(s->pitch) / 4 + x] =
            ((x * 13 + y * 64) & 0xFF) << 24 | (x & 0xFF) << 16 | ((255 - x) & 0xFF) << 8 |
            ((x * 7) & 0xFF);
    return s;
  };
  SDL_Surface* sdl = fresh();
  SDL_Surface* ours = fresh();
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(sdl);
  SDL_SetRenderDrawBlendMode(sr, SDL_BLENDMODE_BLEND);
  const SDL_Rect rc{0, 0, 259, 4};
  int wrong = 0;
  for (int a = 0; a < 256; ++a)
    for (uint32_t c = 0; c < 256; c += 5) {
      uint32_t rgb = c << 16 | (255 - c) << 8 | ((c * 3) & 0xFF);
      SDL_SetRenderDrawColor(sr, static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                             static_cast<uint8_t>(rgb), static_cast<uint8_t>(a));
      SDL_RenderFillRect(sr, &rc);
      SDL_RenderFlush(sr);
      blendFill(ours, rc, rgb, static_cast<uint8_t>(a));
      if (std::memcmp(sdl->pixels, ours->pixels, static_cast<size_t>(sdl->pitch) * 4) != 0 &&
          wrong++ == 0)
        ADD_FAILURE() << "alpha " << a << ", colour " << std::hex << rgb;
    }
  EXPECT_EQ(wrong, 0);
  // Cut to the surface.
  blendFill(ours, {-10, 2, 300, 10}, 0, 128);
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(sdl);
  SDL_FreeSurface(ours);
}

// Columns of ink in a horizontal band: the leftmost and the one past the rightmost.
std::pair<int, int> inkColumns(const Shot& s, int y0, int y1, uint32_t bg) {
  int l = s.w, r = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < s.w; ++x)
      if (channelDistance(s.at(x, y), bg) > 60) l = std::min(l, x), r = std::max(r, x + 1);
  return {l, r};
}

// The widths of ink runs along a band, left to right (gaps of background between glyphs).
std::vector<int> inkRuns(const Shot& s, int y0, int y1, uint32_t bg) {
  std::vector<int> runs;
  int run = 0;
  for (int x = 0; x < s.w; ++x) {
    bool ink = false;
    for (int y = y0; y < y1 && !ink; ++y) ink = channelDistance(s.at(x, y), bg) > 60;
    if (ink) {
      ++run;
    } else if (run) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

// Draws texts in black, 40 units high, one under another, and returns the screenshot.
Shot texts(const std::vector<std::string>& lines, double size = 40,
           const std::string& language = "english") {
  RenderFixture f;
  f.player.context().language = [language] { return language; };
  content::TextStyle style;
  style.color = 0xFF000000;
  style.size = size;
  for (size_t i = 0; i < lines.size(); ++i) {
    ClipPtr c = Clip::make(&f.player.context());
    c->setText(lines[i]);
    c->setTextStyle(style);
    c->setPosition(400, 60.0 * static_cast<double>(i));
    f.player.stage().root()->addChild(c);
  }
  return f.shoot();
}

int inkWidth(const Shot& s, size_t line) {
  int y = 60 * static_cast<int>(line);
  auto [l, r] = inkColumns(s, y, y + 60, kDefaultBackground | 0xFF000000);
  return std::max(0, r - l);
}

TEST(Render, ArabicJoinsDevanagariFormsConjunctsAndRightToLeftReadsFromTheRight) {
  // A joined Arabic word is much narrower than its letters drawn one by one, each in its isolated
  // form with its side bearings (shaped: about 0.7 of them; drawn unshaped: wider than them).
  std::vector<std::string> arabic = {"العربية", "ا", "ل", "ع", "ر", "ب", "ي", "ة"};
  Shot s = texts(arabic);
  int letters = 0;
  for (size_t i = 1; i < arabic.size(); ++i) letters += inkWidth(s, i);
  ASSERT_GT(inkWidth(s, 0), 20);
  EXPECT_LT(inkWidth(s, 0), 0.85 * letters) << inkWidth(s, 0) << " against " << letters;

  // A Devanagari conjunct (a consonant, virama, consonant) takes the first consonant's half
  // form: narrower than the two full consonants (unshaped it is exactly as wide).
  for (auto [conjunct, full] : {std::pair{"न्द", "नद"}, std::pair{"स्त", "सत"}}) {
    Shot d = texts({conjunct, full});
    ASSERT_GT(inkWidth(d, 1), 20) << full;
    EXPECT_LT(inkWidth(d, 0), 0.9 * inkWidth(d, 1)) << conjunct;
  }

  // "ا" + "ش" and "ו" + "ש": a narrow letter first, a wide one second. Right to left, the first
  // letter is the rightmost; alef and vav do not join what follows, so the two stand apart.
  for (const char* text : {"اش", "וש"}) {
    Shot d = texts({text}, 48);
    std::vector<int> runs = inkRuns(d, 0, 60, kDefaultBackground | 0xFF000000);
    ASSERT_GE(runs.size(), 2u) << text;
    EXPECT_LT(runs.back(), runs.front()) << text << ": the narrow first letter on the right";
  }

  // A number in an Arabic text reads left to right, on the text's left end: "1" (narrow) first.
  Shot n = texts({"العربية 18"}, 48, "arabic");
  std::vector<int> runs = inkRuns(n, 0, 60, kDefaultBackground | 0xFF000000);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_LT(runs[0], runs[1]) << "18, not 81";
}

// Rows with ink within [x0, x1): the bands of consecutive inked rows (the lines of a text).
std::vector<std::pair<int, int>> inkBands(const Shot& s, int x0, int x1, uint32_t bg) {
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < s.h; ++y) {
    bool ink = false;
    for (int x = x0; x < x1 && !ink; ++x) ink = channelDistance(s.at(x, y), bg) > 60;
    if (ink && (bands.empty() || bands.back().second < y - 1)) bands.push_back({y, y + 1});
    if (ink) bands.back().second = y + 1;
  }
  return bands;
}

// The pixels of a band's ink, cropped to it.
std::vector<uint32_t> inkCrop(const Shot& s, int y0, int y1, uint32_t bg) {
  auto [l, r] = inkColumns(s, y0, y1, bg);
  std::vector<uint32_t> out;
  for (int y = y0; y < y1; ++y)
    for (int x = l; x < r; ++x) out.push_back(s.at(x, y));
  out.push_back(static_cast<uint32_t>(r - l));
  return out;
}

// Episode 1's first dialogue line in Arabic, as the dialogue box shows it (400 x 70, size 16, set
// "left"), at 800 x 480 and 1280 x 768: right to left, so its lines end at the box's right side
// and start ragged on the left, the Latin name at the right end of the first line, the letters
// joined, and the same lines at both sizes.
TEST(Render, AnArabicDialogueScreenReadsFromTheRightWithTheSameLinesAtEverySize) {
  RenderFixture f;
  f.player.context().language = [] { return std::string("arabic"); };
  ClassBuilder box("Line");
  box.box(400, 70);
  box.def.look.isText = true;
  box.def.look.text.color = 0xFF000000;
  box.def.look.text.size = 16;
  box.def.look.text.align = "left";
  f.load({box});
  ClipPtr c = f.onStage("Line");
  c->setPosition(200, 300);
  c->setText("Vane: وصلت أيها العميل. مخبرنا اختفى من هذا المكتب الليلة الماضية.");
  Shot name;
  {
    RenderFixture g;
    g.load({box});
    ClipPtr n = g.onStage("Line");
    n->setPosition(200, 300);
    n->setText("Vane:");
    name = g.shoot();
  }
  std::vector<std::vector<std::pair<int, int>>> lines;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface);
  struct Measurer {
    std::unique_ptr<Renderer> r;
  } m{std::make_unique<Renderer>(sr, kDefaultFontPath, surface)};
  for (auto [w, h] : {std::pair{800, 480}, {1280, 768}}) {
    Shot s = f.shoot(w, h);
    double k = w / 800.0;
    // Two lines, 18.6 apart, centred in the box at 300..370: the core of each (the ink of
    // Arabic's tall letters and dots reaches the line next to it).
    ASSERT_EQ(m.r->layoutText(c->text(), box.def.look.text, 400, 70, "arabic").lines.size(), 2u);
    const std::pair<int, int> bands[] = {{static_cast<int>(318 * k), static_cast<int>(330 * k)},
                                         {static_cast<int>(337 * k), static_cast<int>(349 * k)}};
    EXPECT_EQ(inkIn(s, 0, static_cast<int>(290 * k), s.w, static_cast<int>(310 * k), f.bg) +
                  inkIn(s, 0, static_cast<int>(360 * k), s.w, static_cast<int>(380 * k), f.bg),
              0);
    std::vector<std::pair<int, int>> edges;
    for (auto [y0, y1] : bands) {
      auto [l, r] = inkColumns(s, y0, y1, f.bg);
      edges.push_back({l, r});
      EXPECT_NEAR(r, (600 - 3) * k, 4 * k) << w << ": the line ends at the box's right side";
    }
    EXPECT_GT(edges[1].first, edges[0].first + 20 * k) << "the last line is the shorter one";
    // Scaled, the same lines: the edges move with the size.
    lines.push_back(edges);
    if (w == 800) {
      // The right end of the first line is the name ("Vane", its colon on its left): its last
      // letters' ink as the name drawn alone shows them; the Arabic is joined.
      std::vector<int> runs = inkRuns(s, bands[0].first, bands[0].second, f.bg);
      std::vector<int> alone = inkRuns(name, 0, name.h, f.bg);  // "V", "a", "n", "e", ":"
      ASSERT_GE(runs.size(), 3u);
      ASSERT_GE(alone.size(), 3u);
      for (size_t j = 1; j <= 2; ++j)  // within a pixel: the glyphs start at other phases
        EXPECT_NEAR(runs[runs.size() - j], alone[alone.size() - 1 - j], 1) << "letter " << j;
      EXPECT_LT(runs.size(), 40u) << "letters joined, not drawn one by one";
    }
  }
  m.r.reset();
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(lines[1][i].first, lines[0][i].first * 1.6, 4) << "line " << i;
    EXPECT_NEAR(lines[1][i].second, lines[0][i].second * 1.6, 4) << "line " << i;
  }
}

// A credits page in Hindi (a forced break, box 600 x 140, size 26): each line is drawn exactly as
// the same text drawn on its own, one line, shaped the same way.
TEST(Render, AHindiCreditsScreenShapesEachLineAsTheOneLinePathDoes) {
  auto shoot = [](const std::string& text) {
    RenderFixture f;
    f.player.context().language = [] { return std::string("hindi"); };
    ClassBuilder box("Roll");
    box.box(600, 140);
    box.def.look.isText = true;
    box.def.look.text.color = 0xFF000000;
    box.def.look.text.size = 26;
    box.def.look.text.align = "left";
    f.load({box});
    ClipPtr c = f.onStage("Roll");
    c->setPosition(100, 100);
    c->setText(text);
    return f.shoot();
  };
  const uint32_t bg = kDefaultBackground | 0xFF000000;
  Shot both = shoot("कहानी और पहेलियाँ\nQuillmere टीम");
  auto bands = inkBands(both, 0, both.w, bg);
  ASSERT_EQ(bands.size(), 2u);
  const char* lines[] = {"कहानी और पहेलियाँ", "Quillmere टीम"};
  for (size_t i = 0; i < 2; ++i) {
    Shot alone = shoot(lines[i]);
    auto one = inkBands(alone, 0, alone.w, bg);
    ASSERT_EQ(one.size(), 1u) << lines[i];
    EXPECT_EQ(inkCrop(both, bands[i].first, bands[i].second, bg),
              inkCrop(alone, one[0].first, one[0].second, bg))
        << lines[i];
  }
}

TEST(Render, WindowToStageInvertsTheFillScaling) {
  Player player(800, 480);
  const Stage& st = player.stage();
  struct Case {
    int wx, wy, ww, wh;
    double sx, sy;
  } table[] = {
      {0, 0, 800, 480, 0, 0},          {400, 240, 800, 480, 400, 240},
      {800, 240, 1600, 480, 400, 240},  // wider window: only x is stretched
      {400, 480, 800, 960, 400, 240},   // taller window: only y
      {100, 60, 400, 240, 200, 120},   {1920, 1080, 1920, 1080, 800, 480},
  };
  for (auto [wx, wy, ww, wh, sx, sy] : table) {
    Point p = windowToStage(wx, wy, ww, wh, st);
    EXPECT_DOUBLE_EQ(p.x, sx) << wx << "," << wy << " in " << ww << "x" << wh;
    EXPECT_DOUBLE_EQ(p.y, sy) << wx << "," << wy << " in " << ww << "x" << wh;
    Point back = stageToWindow(p, ww, wh, st);
    EXPECT_DOUBLE_EQ(back.x, wx);
    EXPECT_DOUBLE_EQ(back.y, wy);
  }
  Scale2D s = fillScale(1600, 240, st);
  EXPECT_DOUBLE_EQ(s.x, 2);
  EXPECT_DOUBLE_EQ(s.y, 0.5);
}

}  // namespace
}  // namespace qm::testing
