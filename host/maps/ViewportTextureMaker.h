#pragma once

#include "coreexp.h"
#include "imtl.h"

#include <vector>

// The viewport's maker of textures, where there is no display to load them
// on: each texture keeps the bitmap it was made from, so that what the
// viewport would draw can be looked at. Handle values count from 1.
class CoreExport ViewportTextureMaker : public TexHandleMaker {
  public:
    // Bitmaps of size by size pixels.
    explicit ViewportTextureMaker(int size);
    ~ViewportTextureMaker() override;
    ViewportTextureMaker(const ViewportTextureMaker&) = delete;
    ViewportTextureMaker& operator=(const ViewportTextureMaker&) = delete;

    TexHandle* MakeHandle(BITMAPINFO* bitmap) override;
    int Size() override { return size; }

    // The bitmap of the texture with this handle value, as long as the
    // texture lives; null for none.
    const BITMAPINFO* Bitmap(DWORD_PTR handle) const;
    // How many textures made here are alive.
    int LiveTextures() const { return static_cast<int>(live.size()); }

  private:
    class Texture;
    friend class Texture;

    int size;
    DWORD_PTR lastHandle = 0;
    std::vector<Texture*> live;
};
