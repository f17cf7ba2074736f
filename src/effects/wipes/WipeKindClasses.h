// The classes of the wipe kinds, grouped by family. The kind set builds one
// instance per table entry with the settings of that entry.
//   WipeBlends.cpp   cross-fades: Overrap, Add, Multi
//   WipeMoves.cpp    picture moves through puts: Move, Door, Tokoroten, Grav, Slot, Center
//   WipeCuts.cpp     row and column cuts: Curtain, Curtain2, Zebra, Slide1, Slide2, Warp1,
//                    Nurikae, Raster, Mozaic, RandomStrip, Mekuri, Sudare, Zoom
//   WipeShapes.cpp   row-span shapes: Circle, Clock, Gaza, Beach, Naname, Togari, WTogari,
//                    Star, Heart, TurnStar, and the three span compositors
//   WipeHahen.cpp    the 32 flying shards
#pragma once

#include "effects/wipes/WipeKinds.h"

namespace tsumugi {

// Declares a kind class without fields of its own.
#define TSUMUGI_PLAIN_WIPE_KIND(Name)                                                               \
  class Name : public CEffectSimpleWipeCommon {                                                     \
   public:                                                                                          \
    explicit Name(CWipeKindSet* set) : CEffectSimpleWipeCommon(set, 0) {}                           \
    int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset, \
                 const int32_t* toOffset) override;                                                 \
  }

// --- cross-fades ---------------------------------------------------------------
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeOverrap);
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeAdd);
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeMulti);

// --- picture moves (256-colour pictures accepted where the table says so) -------
class CEffectSimpleWipeMove : public CEffectSimpleWipeCommon {
 public:
  CEffectSimpleWipeMove(CWipeKindSet* set, int32_t variant, int32_t direction)
      : CEffectSimpleWipeCommon(set, 1), variant(variant), direction(direction) {}
  int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
               const int32_t* toOffset) override;
  int32_t variant, direction;
};

class CEffectSimpleWipeDoor : public CEffectSimpleWipeCommon {
 public:
  CEffectSimpleWipeDoor(CWipeKindSet* set, int32_t variant, int32_t orientation)
      : CEffectSimpleWipeCommon(set, 1), variant(variant), orientation(orientation) {}
  int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
               const int32_t* toOffset) override;
  int32_t variant, orientation;
};

class CEffectSimpleWipeTokoroten : public CEffectSimpleWipeCommon {
 public:
  CEffectSimpleWipeTokoroten(CWipeKindSet* set, int32_t direction)
      : CEffectSimpleWipeCommon(set, 1), direction(direction) {}
  int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
               const int32_t* toOffset) override;
  int32_t direction;
};

class CEffectSimpleWipeGrav : public CEffectSimpleWipeCommon {
 public:
  CEffectSimpleWipeGrav(CWipeKindSet* set, int32_t mode) : CEffectSimpleWipeCommon(set, 1), mode(mode) {}
  int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
               const int32_t* toOffset) override;
  // The drop height at step t of m for a screen of h rows (0..h).
  static int32_t DropHeight(int32_t t, int32_t m, int32_t h);
  int32_t mode;
};

class CEffectSimpleWipeSlot : public CEffectSimpleWipeCommon {
 public:
  CEffectSimpleWipeSlot(CWipeKindSet* set, int32_t reels, int32_t bands)
      : CEffectSimpleWipeCommon(set, 1), reels(reels), bands(bands) {}
  int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
               const int32_t* toOffset) override;
  int32_t reels, bands;
};

class CEffectSimpleWipeCenter : public CEffectSimpleWipeCommon {
 public:
  CEffectSimpleWipeCenter(CWipeKindSet* set, int32_t variant, int32_t mode)
      : CEffectSimpleWipeCommon(set, 0), variant(variant), mode(mode) {}
  int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
               const int32_t* toOffset) override;
  int32_t variant, mode;
};

// --- row and column cuts -------------------------------------------------------------
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeCurtain);
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeCurtain2);
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeZebra);
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeSlide1);
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeSlide2);
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeWarp1);
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeNurikae);
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeMozaic);
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeRandomStrip);
TSUMUGI_PLAIN_WIPE_KIND(CEffectSimpleWipeMekuri);

class CEffectSimpleWipeRaster : public CEffectSimpleWipeCommon {
 public:
  CEffectSimpleWipeRaster(CWipeKindSet* set, int32_t edgeFill) : CEffectSimpleWipeCommon(set, 0), edgeFill(edgeFill) {}
  int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
               const int32_t* toOffset) override;
  int32_t edgeFill;  // 0: repeat the row's end pixel; 1: black
};

class CEffectSimpleWipeSudare : public CEffectSimpleWipeCommon {
 public:
  CEffectSimpleWipeSudare(CWipeKindSet* set, int32_t variant, int32_t mode)
      : CEffectSimpleWipeCommon(set, 0), variant(variant), mode(mode) {}
  int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
               const int32_t* toOffset) override;
  int32_t variant, mode;
};

class CEffectSimpleWipeZoom : public CEffectSimpleWipeCommon {
 public:
  CEffectSimpleWipeZoom(CWipeKindSet* set, int32_t magnification)
      : CEffectSimpleWipeCommon(set, 0), magnification(magnification) {}
  int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
               const int32_t* toOffset) override;
  int32_t magnification;  // index 0..3: 4, 8, 16 or 32 times at half time
  int32_t unused = 0;
};

// --- row-span shapes -------------------------------------------------------------------
// Declares a shape kind with the given span settings fixed by the table.
#define TSUMUGI_SHAPE_WIPE_KIND(Name)                                                            \
  class Name : public CEffectSimpleWipeShape {                                                   \
   public:                                                                                       \
    Name(CWipeKindSet* set, int32_t variant, int32_t spanCount, int32_t softWidth, int32_t soft) \
        : CEffectSimpleWipeShape(set, variant, spanCount, softWidth, soft) {}                    \
    void BuildSpans(int32_t pos, int32_t max) override;                                          \
  }

TSUMUGI_SHAPE_WIPE_KIND(CEffectSimpleWipeCircle);
TSUMUGI_SHAPE_WIPE_KIND(CEffectSimpleWipeClock);
TSUMUGI_SHAPE_WIPE_KIND(CEffectSimpleWipeGaza);
TSUMUGI_SHAPE_WIPE_KIND(CEffectSimpleWipeBeach);
TSUMUGI_SHAPE_WIPE_KIND(CEffectSimpleWipeTogari);
TSUMUGI_SHAPE_WIPE_KIND(CEffectSimpleWipeWTogari);
TSUMUGI_SHAPE_WIPE_KIND(CEffectSimpleWipeStar);
TSUMUGI_SHAPE_WIPE_KIND(CEffectSimpleWipeHeart);

class CEffectSimpleWipeNaname : public CEffectSimpleWipeShape {
 public:
  CEffectSimpleWipeNaname(CWipeKindSet* set, int32_t variant, int32_t direction)
      : CEffectSimpleWipeShape(set, variant, 1, 64, 1), direction(direction) {}
  void BuildSpans(int32_t pos, int32_t max) override;
  int32_t direction;
};

class CEffectSimpleWipeTurnStar : public CEffectSimpleWipeShape {
 public:
  CEffectSimpleWipeTurnStar(CWipeKindSet* set, int32_t variant, int32_t turnMode)
      : CEffectSimpleWipeShape(set, variant, 6, 64, 0), turnMode(turnMode) {}
  void BuildSpans(int32_t pos, int32_t max) override;
  int32_t turnMode;  // 0: 720 degrees over the run; 1: 216 degrees
};

// --- shards ------------------------------------------------------------------------------
class CEffectSimpleWipeHahen : public CEffectSimpleWipeCommon {
 public:
  static constexpr int32_t kShardCount = 32;
  static constexpr int32_t kMaxShardVertices = 15;

  struct SShard {
    int32_t vertexCount = 0;
    int32_t vertex[kMaxShardVertices] = {};
    int32_t centreX = 0, centreY = 0;
    double displacementX = 0, displacementY = 0;
    double velocityX = 0, velocityY = 0;
  };

  CEffectSimpleWipeHahen(CWipeKindSet* set, int32_t variant);
  int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
               const int32_t* toOffset) override;

  int32_t variant;
  int32_t shardCount = kShardCount;
  int32_t crackShare = 20;   // percent of the run
  int32_t crackSpeed = 10;   // thousandths
  int32_t speedScale = 100;  // percent
  SShard shards[kShardCount];

 private:
  // Scales the shard outlines to a W x H screen and sets each shard's flight.
  void Build(int32_t w, int32_t h);
  int32_t builtW_ = 0, builtH_ = 0;
  int32_t vertexX_[66] = {}, vertexY_[66] = {};
};

#undef TSUMUGI_PLAIN_WIPE_KIND
#undef TSUMUGI_SHAPE_WIPE_KIND

}  // namespace tsumugi
