#include "graphics/CAllPicture.h"

#include <new>

namespace tsumugi {
namespace {

template <class T>
void Create(T*& pointer) {
  delete pointer;
  pointer = new (std::nothrow) T();
}

template <class T>
void Destroy(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

}  // namespace

CAllPicture::CAllPicture() {
  Create(TheGreyBlitter);
  Create(TheRedBlitter);
  Create(TheTransLucentBlt);
  Create(TheTransLucentBlt0);
  Create(TheTransLucentBlt2);
  Create(TheTransLucentBlt3);
  Create(TheMaskBlt);
  Create(TheBlt);
  Create(TheBltBeta);
  Create(TheBlt256);
  Create(TheBlt256Beta);
  Create(TheShapeBlt);
  Create(TheAddBlt);
  Create(TheStretchBlt);
  Create(TheColorAddBlt);
  Create(TheChangeTransLucentBlt);
  Create(TheOverrapBlt);
  Create(TheYUVChangeBlt);
  Create(TheLayerGreyBlitter);
  Create(TheLayerSepiaBlitter);
  Create(TheAddSubBlt);
  Create(TheStretchAddSubBlt);
}

CAllPicture::~CAllPicture() { Release(); }

void CAllPicture::Release() {
  Destroy(TheStretchAddSubBlt);
  Destroy(TheAddSubBlt);
  Destroy(TheLayerSepiaBlitter);
  Destroy(TheLayerGreyBlitter);
  Destroy(TheYUVChangeBlt);
  Destroy(TheOverrapBlt);
  Destroy(TheChangeTransLucentBlt);
  Destroy(TheColorAddBlt);
  Destroy(TheStretchBlt);
  Destroy(TheAddBlt);
  Destroy(TheShapeBlt);
  Destroy(TheBlt256Beta);
  Destroy(TheBlt256);
  Destroy(TheBltBeta);
  Destroy(TheBlt);
  Destroy(TheMaskBlt);
  Destroy(TheTransLucentBlt3);
  Destroy(TheTransLucentBlt2);
  Destroy(TheTransLucentBlt0);
  Destroy(TheTransLucentBlt);
  Destroy(TheRedBlitter);
  Destroy(TheGreyBlitter);
}

}  // namespace tsumugi
