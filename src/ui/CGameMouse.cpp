/*
 * Draws the mouse cursor and its optional trail over the frame. The constructor reads all
 * settings, builds the table of design names and loads the first sheet. After that, other code
 * changes kind or scriptValue, and the next Print notices the difference and loads the matching
 * sheet. Print saves the background, then draws the trail, then the cursor on top, taking the
 * frame and blend from the animation that AnimeStep advances.
 */
#include "ui/CGameMouse.h"

#include <algorithm>
#include <cstdio>

#include "base/SystemRandom.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "graphics/fills/CAddBoxFill.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// Index modulo a positive ring length, for negative values too.
int32_t Wrap(int32_t i, int32_t ring) { return ((i % ring) + ring) % ring; }

}  // namespace

CGameMouse::CGameMouse(CLayerSaveBuffer* buffer, int32_t slot) : CFloatingLayer("gameMouse", buffer, slot) {
  const CNameList* list = setupList.get();
  hotPointX = ReadSetupInt(list, "hotPointX", 0);
  hotPointY = ReadSetupInt(list, "hotPointY", 0);
  sizeX = ReadSetupInt(list, "sizeX", 32);
  sizeY = ReadSetupInt(list, "sizeY", 32);
  frames = ReadSetupInt(list, "anime", 1);
  const int32_t animeType = ReadSetupInt(list, "animeType", 1);
  const int32_t animePattern = ReadSetupInt(list, "animePattern", frames);
  const int32_t animeSpeed = ReadSetupInt(list, "animeSpeed", 1);
  designColumns = std::max<int32_t>(1, ReadSetupInt(list, "mouseNumberConfig", 1));
  designRows = std::max<int32_t>(1, ReadSetupInt(list, "mouseNumberScript", 1));
  // A table far larger than any game uses is a damaged list: one design then.
  if (static_cast<int64_t>(designColumns) * designRows > 4096) designColumns = designRows = 1;

  const char* base = ReadSetupText(list, "fileNameMouse", "ta_mouse");
  // Every cell starts with the base name, which is also the fallback for a missing key, so a
  // partly filled list still names a picture for each design.
  names.assign(static_cast<size_t>(designColumns * designRows), base);
  if (designColumns * designRows > 1) {
    char key[64];
    for (int32_t r = 0; r < designRows; ++r) {
      for (int32_t c = 0; c < designColumns; ++c) {
        // A table with one row or one column uses a single number; otherwise the key gives row,
        // then column, both from 1. With 4 columns, filenameMouse2_3 has r 1 and c 2 and lands in
        // cell 1 * 4 + 2 = 6.
        if (designRows == 1) {
          std::snprintf(key, sizeof key, "filenameMouse%d", c + 1);
        } else if (designColumns == 1) {
          std::snprintf(key, sizeof key, "filenameMouse%d", r + 1);
        } else {
          std::snprintf(key, sizeof key, "filenameMouse%d_%d", r + 1, c + 1);
        }
        names[static_cast<size_t>(r * designColumns + c)] = ReadSetupText(list, key, base);
      }
    }
  }
  specialMode = ReadSetupInt(list, "specialMode", 0);
  // The cap keeps the ring of 3 * afterimages entries within kTrailSlots: 3 * 10 = 30.
  afterimages = std::min<int32_t>(kMaxAfterimages, ReadSetupInt(list, "zanzouNumber", 5));

  SetSlotSize(sizeX, sizeY, 0);
  animation.Set(animePattern, animeSpeed, animeType);
  animation.Calc(0);
  // The picture must exist before LoadPicture, which loads nothing without one.
  picture = std::make_unique<CPicture>();
  LoadPicture();
}

CGameMouse::~CGameMouse() = default;

void CGameMouse::Release() {
  picture.reset();
  animation = CAnimeControl();
  names.clear();
  CFloatingLayer::Release();
}

const char* CGameMouse::DesignName(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= designColumns || row >= designRows) return "";
  const size_t i = static_cast<size_t>(row * designColumns + column);
  return i < names.size() ? names[i].c_str() : "";
}

void CGameMouse::LoadPicture() {
  // The selection is noted before the load is tried, so a sheet that fails to load is not
  // requested again on every Print.
  loadedKind = kind;
  loadedScriptValue = scriptValue;
  if (!picture) return;
  // The game keeps the selection inside the table; a value outside it shows
  // the nearest design rather than reading past the table.
  const int32_t column = std::clamp<int32_t>(kind, 0, designColumns - 1);
  const int32_t row = std::clamp<int32_t>(scriptValue, 0, designRows - 1);
  const std::string path = std::string("sys\\") + DesignName(column, row);
  picture->LoadDWQ(path.c_str());
}

void CGameMouse::AnimeStep(int32_t n) { animation.Calc(n); }

void CGameMouse::Print(int32_t x, int32_t y, int32_t row, int32_t saveBackground) {
  if (kind != loadedKind || scriptValue != loadedScriptValue) LoadPicture();
  const int32_t left = x - hotPointX;
  const int32_t top = y - hotPointY;
  // This must come before any drawing, or the saved background would contain the cursor itself.
  if (saveBackground) SaveUnder(left, top, 0);
  AddDirtyRect(left, top, sizeX, sizeY);
  const int32_t frame = animation.currentFrame;
  const int32_t next = animation.nextFrame;
  const int32_t percent = animation.blendPercent;
  // A trail needs at least one afterimage; with none it is off.
  if ((specialMode == 1 || specialMode == 2) && afterimages >= 1) {
    // The trail reaches beyond the one rectangle saved for the cursor, so restoring that
    // background could not erase it; the whole frame is redrawn instead.
    SetAllPrintFlag();
    PrintTrail(left, top, row, frame, next, percent);
  }
  if (!picture || !picture->loaded) return;
  const int32_t cellY = row * sizeY;
  // The percent is the weight of the current frame: at 100 it is drawn alone, at 0 the next one
  // is, and at 30 they mix 30 to 70.
  if (percent >= 100) {
    picture->Put(left, top, frame * sizeX, cellY, sizeX, sizeY, 1);
  } else if (percent <= 0) {
    picture->Put(left, top, next * sizeX, cellY, sizeX, sizeY, 1);
  } else {
    picture->ChangeTransPut(left, top, frame * sizeX, cellY, sizeX, sizeY, percent, 100 - percent, picture.get(),
                            next * sizeX, cellY);
  }
}

// The trail shows the current frame without blending, so the last two arguments go unused.
void CGameMouse::PrintTrail(int32_t x, int32_t y, int32_t row, int32_t frame, int32_t, int32_t) {
  const int32_t n = std::min<int32_t>(afterimages, kMaxAfterimages);
  if (n < 1) return;
  const int32_t ring = 3 * n;
  // The ring follows the afterimage count; keep the write index inside it.
  trailWrite = Wrap(trailWrite, ring);
  trailCount = std::clamp<int32_t>(trailCount, 0, ring);
  if (specialMode == 1) {
    trail[trailWrite] = {x, y};
    trailWrite = (trailWrite + 1) % ring;
    trailCount = std::min(trailCount + 1, n);
    if (!picture || !picture->loaded) return;
    for (int32_t i = 0; i < trailCount; ++i) {
      const SPoint& p = trail[Wrap(trailWrite - 3 * (i + 2), ring)];
      // Later afterimages are fainter: with n = 5 the percent falls from 70 at i = 0 to 22 at i =
      // 4.
      const int32_t percent = std::clamp<int32_t>((n - i) * 60 / n + 10, 1, 100);
      picture->TransMaskPut(p.x, p.y, frame * sizeX, row * sizeY, sizeX, sizeY, percent);
    }
    return;
  }
  if (specialMode != 2) return;
  for (int32_t s = 0; s < kSparksPerGroup; ++s) {
    const int32_t vx = SystemRandom().Next() % 14 - 7;
    const int32_t vy = -4 - SystemRandom().Next() % 16;
    // Only the start point and velocity are kept; drawing works out each position from the age, so
    // stored sparks need no update per frame.
    sparkOrigin[trailWrite][s] = {x, y};
    sparkVelocity[trailWrite][s] = {vx, vy};
  }
  trailWrite = (trailWrite + 1) % ring;
  trailCount = std::min(trailCount + 1, ring);
  if (!TheAddBoxFill) return;
  for (int32_t i = 0; i < trailCount; ++i) {
    const int32_t g = Wrap(trailWrite - 2 - i, ring);
    const int32_t t = i + 1;
    const int32_t k = trailCount - i;
    // The colour fades with age towards a dim floor: with 15 groups, red goes from 128 at i = 0 to
    // 38 at i = 14.
    const int32_t red = k * 96 / trailCount + 32;
    const int32_t green = k * 160 / trailCount + 64;
    const int32_t blue = k * 128 / trailCount + 48;
    for (int32_t s = 0; s < kSparksDrawn; ++s) {
      const SPoint& o = sparkOrigin[g][s];
      const SPoint& v = sparkVelocity[g][s];
      // The last term of y is gravity, growing with the square of the age. A spark with v.y = -10
      // is back at its starting height at t = 4, since -40 + 40 = 0.
      TheAddBoxFill->Fill(o.x + v.x * t, o.y + v.y * t + 5 * t * t / 2, 1, 1, red, green, blue, 100);
    }
  }
}

}  // namespace tsumugi
