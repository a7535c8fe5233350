/*
 * Looks texts up by a linear search over a fixed array, with a counter that rises at every hit and
 * every insertion, so the entry with the smallest lastUse is the one to give away.
 */
#include "platform/qt_text_cache.h"

#include <cstring>

namespace curvix {

CachedText* TextCache::find(int font, const char* text, int length) {
  for (CachedText& entry : entries_) {
    if (entry.font == font && entry.text.size() == std::size_t(length) &&
        std::memcmp(entry.text.data(), text, std::size_t(length)) == 0) {
      entry.lastUse = ++clock_;
      return &entry;
    }
  }
  return nullptr;
}

CachedText& TextCache::insert(int font, const char* text, int length) {
  CachedText* oldest = &entries_[0];
  for (CachedText& entry : entries_) {
    // Unused slots keep lastUse 0 and are taken before any used one, whose count starts at 1.
    if (entry.lastUse < oldest->lastUse) oldest = &entry;
  }
  *oldest = CachedText{};
  oldest->font = font;
  oldest->text.assign(text, std::size_t(length));
  oldest->lastUse = ++clock_;
  return *oldest;
}

void TextCache::clear() {
  entries_.fill(CachedText{});
  clock_ = 0;
}

}  // namespace curvix
