#pragma once
// Pictures scaled once to the size they are drawn at. A scaled copy costs far more than a plain
// one and cannot be drawn in part (a clipped stretch samples differently), so a picture shown at
// any size but its own would make every frame that touches it whole. Each entry is the picture
// stretched by the renderer itself, as a scaled copy would stretch it, so drawing the entry 1:1
// gives the same pixels and damage rectangles may clip it.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace qm {

class ScaledCache {
 public:
  // Room for the backdrops and props of a busy scene at a large window, and no more.
  static constexpr size_t kDefaultBytes = 96u << 20;

  explicit ScaledCache(size_t maxBytes = kDefaultBytes) : maxBytes_(maxBytes) {}
  ~ScaledCache() { clear(); }
  ScaledCache(const ScaledCache&) = delete;
  ScaledCache& operator=(const ScaledCache&) = delete;

  struct Entry {
    SDL_Texture* texture = nullptr;
    uint64_t id = 0;  // from the caller's id counter: never reused
  };
  // The part sw x sh (from the top left) of `source`, stretched to w x h; made now when missing.
  // Entries not used in `frame` make room, least recently used first. Null when it cannot be
  // made, or when it would not fit beside what `frame` already uses: the caller then draws the
  // scaled copy itself.
  const Entry* get(SDL_Renderer* r, SDL_Texture* source, uint64_t sourceId, int sw, int sh, int w,
                   int h, uint64_t frame, uint64_t& nextId);
  // Every entry made from a source (a picture whose pack was unloaded).
  void dropSource(uint64_t sourceId);
  // Every entry (the renderer's textures were lost).
  void clear();

  size_t bytes() const { return bytes_; }
  size_t size() const { return entries_.size(); }
  size_t maxBytes() const { return maxBytes_; }

 private:
  using Key = std::tuple<uint64_t, int, int, int, int>;  // source id, sw, sh, w, h
  struct Slot {
    Entry entry;
    size_t bytes = 0;
    uint64_t usedIn = 0;
    std::list<Key>::iterator lru;
  };
  void erase(std::map<Key, Slot>::iterator it);

  size_t maxBytes_;
  size_t bytes_ = 0;
  std::map<Key, Slot> entries_;
  std::list<Key> lru_;  // most recently used first
};

}  // namespace qm
