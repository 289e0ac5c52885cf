/*
 * Makes viewport textures that keep their bitmaps rather than loading them onto a display. Each
 * texture sits in its maker's live list until DeleteThis removes and destroys it; a maker that
 * dies first clears every texture's back-pointer, so later DeleteThis calls skip the list.
 */
#include "host/maps/ViewportTextureMaker.h"

#include <algorithm>
#include <cstdlib>
#include <new>

class ViewportTextureMaker::Texture : public TexHandle {
  public:
    Texture(ViewportTextureMaker* m, DWORD_PTR h, BITMAPINFO* b) : maker(m), handle(h), bitmap(b) {}
    // Frees the bitmap with free, matching the malloc in the map's bitmap.
    ~Texture() override { std::free(bitmap); }

    DWORD_PTR GetHandle() override { return handle; }
    void DeleteThis() override {
        if (maker) {
            auto& live = maker->live;
            live.erase(std::remove(live.begin(), live.end(), this), live.end());
        }
        delete this;
    }

    ViewportTextureMaker* maker; // none once the maker is gone
    DWORD_PTR handle;
    BITMAPINFO* bitmap; // owned; made with malloc by the map's bitmap
};

ViewportTextureMaker::ViewportTextureMaker(int s) : size(s) {}

ViewportTextureMaker::~ViewportTextureMaker() {
    // Textures outlive their maker while maps hold them.
    for (Texture* texture : live) {
        texture->maker = nullptr;
    }
}

TexHandle* ViewportTextureMaker::MakeHandle(BITMAPINFO* bitmap) {
    if (!bitmap) {
        return nullptr;
    }
    // The counter advances only once allocation succeeds, so handles stay consecutive; on failure
    // the bitmap, already handed over, is freed here.
    auto* texture = new (std::nothrow) Texture(this, lastHandle + 1, bitmap);
    if (!texture) {
        std::free(bitmap);
        return nullptr;
    }
    ++lastHandle;
    live.push_back(texture);
    return texture;
}

const BITMAPINFO* ViewportTextureMaker::Bitmap(DWORD_PTR handle) const {
    for (const Texture* texture : live) {
        if (texture->handle == handle) {
            return texture->bitmap;
        }
    }
    return nullptr;
}
