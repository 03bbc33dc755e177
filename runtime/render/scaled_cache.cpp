/*
 * Stretches a picture once into a texture of the size it is drawn at and hands that texture out
 * while it stays cached. A hit moves the key to the front of the recency list and stamps the
 * frame; a miss evicts from the back, passing over what the current frame used, before it draws
 * the new entry. Map, list and byte total must agree, so removal goes through erase().
 */
#include "runtime/render/scaled_cache.h"

#include <SDL.h>

namespace qm {

const ScaledCache::Entry* ScaledCache::get(SDL_Renderer* r, SDL_Texture* source, uint64_t sourceId,
                                           int sw, int sh, int w, int h, uint64_t frame,
                                           uint64_t& nextId) {
  if (!r || !source || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return nullptr;
  const Key key{sourceId, sw, sh, w, h};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.usedIn = frame;
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    return &it->second.entry;
  }
  const size_t need = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (need > maxBytes_) return nullptr;
  // Room from what this frame does not draw, oldest first.
  for (auto it = lru_.end(); bytes_ + need > maxBytes_ && it != lru_.begin();) {
    --it;
    auto slot = entries_.find(*it);
    if (slot->second.usedIn == frame) continue;
    // Steps off the list node before erase() removes it; the next `--it` then lands on the newer
    // neighbour.
    it = std::next(it);
    erase(slot);
  }
  if (bytes_ + need > maxBytes_) return nullptr;

  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  // The stretch is the renderer's own, into a target of the drawn size: colour and alpha as they
  // are, blended later when the entry is drawn as the picture would have been.
  SDL_Texture* before = SDL_GetRenderTarget(r);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r, &sx, &sy);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &mode);
  Uint8 alpha = 255;
  SDL_GetTextureAlphaMod(source, &alpha);
  bool ok = SDL_SetRenderTarget(r, t) == 0;
  if (ok) {
    SDL_RenderSetScale(r, 1, 1);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    // Unblended, the picture's alpha is copied instead of applied. The source's own mode and
    // opacity return afterwards.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(source, 255);
    const SDL_Rect part{0, 0, sw, sh};
    ok = SDL_RenderCopy(r, source, &part, nullptr) == 0;
    SDL_RenderFlush(r);
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetTextureAlphaMod(source, alpha);
  }
  SDL_SetRenderTarget(r, before);
  SDL_RenderSetScale(r, sx, sy);
  if (!ok) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);

  lru_.push_front(key);
  Slot& slot = entries_[key];
  slot.entry = {t, nextId++};
  slot.bytes = need;
  slot.usedIn = frame;
  slot.lru = lru_.begin();
  bytes_ += need;
  // Map nodes do not move, so the pointer holds until this entry is erased, which get() does not
  // do within the same frame.
  return &slot.entry;
}

void ScaledCache::erase(std::map<Key, Slot>::iterator it) {
  SDL_DestroyTexture(it->second.entry.texture);
  bytes_ -= it->second.bytes;
  lru_.erase(it->second.lru);
  entries_.erase(it);
}

void ScaledCache::dropSource(uint64_t sourceId) {
  // get() refuses sizes below 1, so a key with zero sizes sorts just before the source's first
  // entry.
  auto it = entries_.lower_bound(Key{sourceId, 0, 0, 0, 0});
  while (it != entries_.end() && std::get<0>(it->first) == sourceId) erase(it++);
}

void ScaledCache::clear() {
  while (!entries_.empty()) erase(entries_.begin());
}

}  // namespace qm
