/*
 * Builds the blitters one by one through a single helper and takes them down in Release, which the
 * destructor also runs. The pointers are shared by the whole process and not held in the object,
 * so releasing any set empties them for everyone.
 */
#include "graphics/CAllPicture.h"

#include <new>

#include "base/Ownership.h"

namespace tsumugi {
namespace {

// Deletes what the pointer held before, so filling it twice does not leak. With nothrow a failed
// allocation gives null instead of an exception, and the constructor goes on with the next
// blitter.
template <class T>
void Create(T*& pointer) {
  delete pointer;
  pointer = new (std::nothrow) T();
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

// An earlier call of Release is allowed: this second pass then finds the pointers already cleared.
CAllPicture::~CAllPicture() { Release(); }

void CAllPicture::Release() {
  DeleteAndClear(TheStretchAddSubBlt);
  DeleteAndClear(TheAddSubBlt);
  DeleteAndClear(TheLayerSepiaBlitter);
  DeleteAndClear(TheLayerGreyBlitter);
  DeleteAndClear(TheYUVChangeBlt);
  DeleteAndClear(TheOverrapBlt);
  DeleteAndClear(TheChangeTransLucentBlt);
  DeleteAndClear(TheColorAddBlt);
  DeleteAndClear(TheStretchBlt);
  DeleteAndClear(TheAddBlt);
  DeleteAndClear(TheShapeBlt);
  DeleteAndClear(TheBlt256Beta);
  DeleteAndClear(TheBlt256);
  DeleteAndClear(TheBltBeta);
  DeleteAndClear(TheBlt);
  DeleteAndClear(TheMaskBlt);
  DeleteAndClear(TheTransLucentBlt3);
  DeleteAndClear(TheTransLucentBlt2);
  DeleteAndClear(TheTransLucentBlt0);
  DeleteAndClear(TheTransLucentBlt);
  DeleteAndClear(TheRedBlitter);
  DeleteAndClear(TheGreyBlitter);
}

}  // namespace tsumugi
