/*
 * Runs a menu's buttons as pages of equal size, all created at construction and held in one array,
 * page after page. Init prepares the current page from the setup's flags and the overrides, Calcu
 * steps that page and reports one word per frame, and Print draws it at rest. PrintMove and
 * PrintAppear draw the same page while it moves or unfolds into place. The class owns its buttons
 * and deletes them in Release, but not the setup or the back picture. currentPage is held inside
 * the valid pages wherever it is used.
 */
#include "ui/CMenuButtonGrid.h"

#include <algorithm>
#include <cmath>

#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "ui/CButtonSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CMenuButtonSetup.h"

namespace tsumugi {
namespace {

// The pixels an appearing button of w x h shows less than whole, r percent
// short of it: the rows (kinds 0, 1) or columns (2, 3) cut at one edge, or
// those cut at each of two edges (4, 5).
int32_t AppearCut(int32_t appearKind, int32_t r, int32_t w, int32_t h) {
  switch (appearKind) {
    case 0:
    case 1: return r * h / 100;
    case 2:
    case 3: return r * w / 100;
    // Two edges are cut, so each loses half: with r = 25 and h = 40, kind 0 cuts 10 rows at one
    // edge and kind 4 cuts 5 at each.
    case 4: return r * h / 200;
    case 5: return r * w / 200;
    default: return 0;
  }
}

}  // namespace

CMenuButtonGrid::CMenuButtonGrid(const CMenuButtonSetup* menuSetup, CPicture* backPicture) : setup(menuSetup) {
  if (setup) {
    basicCount = setup->basicButtonNumber;
    extCount = setup->extButtonNumber;
    lastPage = setup->extModeNumber;
  }
  buttonsPerPage = basicCount + extCount;
  // lastPage is itself a valid page, hence the + 1. With lastPage 2 and 6 buttons a page there are
  // 18 cells, and page 1, slot 2 is cell 8.
  const size_t cells = static_cast<size_t>(lastPage + 1) * static_cast<size_t>(buttonsPerPage);
  buttons.assign(cells, nullptr);
  for (int32_t p = 0; p <= lastPage; ++p) {
    for (int32_t i = 0; i < buttonsPerPage; ++i) {
      auto* button = new CCommonButton();
      if (const CButtonSetup* s = setup->ButtonSetup(p, i)) s->CopyTo(button);
      // Set after the setup has been copied, so that a given back picture takes precedence over
      // the copied one.
      if (backPicture) button->backPicture = backPicture;
      button->id = 0;
      buttons[static_cast<size_t>(p) * buttonsPerPage + i] = button;
    }
  }
  // Overrides start at 1, which leaves the decision to the setup's own flags.
  existOverrides.assign(cells, 1);
  enableOverrides.assign(cells, 1);
}

CMenuButtonGrid::~CMenuButtonGrid() { Release(); }

// Leaves the array empty, so a second call, such as the one from the destructor, finds nothing to
// delete, and Button returns null from then on.
void CMenuButtonGrid::Release() {
  existOverrides.clear();
  enableOverrides.clear();
  for (CCommonButton*& button : buttons) {
    if (!button) continue;
    button->Release();
    delete button;
    button = nullptr;
  }
  buttons.clear();
}

// Returns null for a page or slot out of range; the loops below rely on this and skip such slots.
CCommonButton* CMenuButtonGrid::Button(int32_t page, int32_t slot) const {
  if (page < 0 || page > lastPage || slot < 0 || slot >= buttonsPerPage) return nullptr;
  const size_t at = static_cast<size_t>(page) * buttonsPerPage + slot;
  return at < buttons.size() ? buttons[at] : nullptr;
}

// The new value reaches the button at the next Init for that page, not at once.
void CMenuButtonGrid::SetExistOverride(int32_t page, int32_t slot, int32_t on) {
  if (page < 0 || page > lastPage || slot < 0 || slot >= buttonsPerPage) return;
  const size_t at = static_cast<size_t>(page) * buttonsPerPage + slot;
  if (at < existOverrides.size()) existOverrides[at] = on;
}

void CMenuButtonGrid::SetEnableOverride(int32_t page, int32_t slot, int32_t on) {
  if (page < 0 || page > lastPage || slot < 0 || slot >= buttonsPerPage) return;
  const size_t at = static_cast<size_t>(page) * buttonsPerPage + slot;
  if (at < enableOverrides.size()) enableOverrides[at] = on;
}

void CMenuButtonGrid::SetAllOverrides(int32_t on) {
  std::fill(existOverrides.begin(), existOverrides.end(), on);
  std::fill(enableOverrides.begin(), enableOverrides.end(), on);
}

// Prepares the current page only, so a change of currentPage needs another Init before the new
// page's buttons carry the right flags. It also releases the lock that Calcu sets.
void CMenuButtonGrid::Init() {
  locked = 0;
  pressedIndex = -1;
  const int32_t page = std::clamp(currentPage, 0, lastPage);
  for (int32_t i = 0; i < buttonsPerPage; ++i) {
    CCommonButton* button = Button(page, i);
    if (!button) continue;
    const size_t at = static_cast<size_t>(page) * buttonsPerPage + i;
    // Setup flag and override must both be nonzero: an override can take a button away but cannot
    // add one that the setup leaves out.
    const bool exist = setup && setup->ExistFlag(page, i) != 0 && existOverrides[at] != 0;
    const bool enable = setup && setup->EnableFlag(page, i) != 0 && enableOverrides[at] != 0;
    button->exists = exist ? 1 : 0;
    button->enabled = enable ? 1 : 0;
    if (!enable) button->state = CCommonButton::kDisabledState;
  }
  // The buttons are reset in a second pass, after the flags and the disabled state are in place.
  for (int32_t i = 0; i < buttonsPerPage; ++i) {
    if (CCommonButton* button = Button(page, i)) button->Init();
  }
}

// Once a button is pressed or decided the grid locks onto it, and Calcu does not unlock it again.
// From then on that button alone receives the input, while the others are still stepped with null.
ButtonResult CMenuButtonGrid::Calcu(CInputStatus* input) {
  const int32_t page = std::clamp(currentPage, 0, lastPage);
  if (locked) {
    ButtonResult pressed = kButtonNothing;
    for (int32_t i = 0; i < buttonsPerPage; ++i) {
      CCommonButton* button = Button(page, i);
      if (!button) continue;
      if (i == pressedIndex) {
        pressed = button->Calcu(input);
      } else {
        button->Calcu(nullptr);
      }
    }
    if (pressed != kButtonNothing && ButtonEvent(pressed) == kButtonDecided) {
      return ButtonWithItem(pressed, pressedIndex);
    }
    return pressed;
  }
  ButtonResult result = kButtonNothing;
  bool lockedNow = false;
  bool restartAnime = false;
  for (int32_t i = 0; i < buttonsPerPage; ++i) {
    CCommonButton* button = Button(page, i);
    if (!button) continue;
    // Slots after the one just pressed get no input in the same frame, so a single press cannot
    // take two buttons.
    ButtonResult word = button->Calcu(lockedNow ? nullptr : input);
    if (word == kButtonNothing) continue;
    const uint32_t event = ButtonEvent(word);
    if (event == kButtonPressed) {
      locked = 1;
      lockedNow = true;
      pressedIndex = i;
    } else if (event == kButtonDecided) {
      locked = 1;
      lockedNow = true;
      pressedIndex = i;
      // The buttons all have id 0, so the slot number is put into the word here for the caller to
      // tell them apart.
      word = ButtonWithItem(word, i);
    } else if ((event == kButtonEntered || event == kButtonLeft) && setup && setup->menuAnimeAdjustFlag) {
      restartAnime = true;
    }
    // The last word in slot order is the one returned: if slot 1 is left and slot 3 entered in one
    // frame, the caller gets slot 3's word.
    result = word;
  }
  // Done after every button has been stepped, so that all counters start again from 0 together.
  if (restartAnime) {
    for (int32_t i = 0; i < buttonsPerPage; ++i) {
      if (CCommonButton* button = Button(page, i)) std::fill(std::begin(button->animeCounter), std::end(button->animeCounter), 0);
    }
  }
  return result;
}

void CMenuButtonGrid::Print() {
  const int32_t page = std::clamp(currentPage, 0, lastPage);
  for (int32_t i = 0; i < buttonsPerPage; ++i) {
    CCommonButton* button = Button(page, i);
    if (button && button->exists && button->picture) button->Print();
  }
}

// kind / 2 selects the movement and an odd kind adds a fade-in. The offset shrinks from the full
// delta to 0: at frame 5 of 20 with deltaX 80 it is 15 * 80 / 20 = 60, and an odd kind draws at 25
// percent. The products are taken in 64 bits so that they cannot overflow.
void CMenuButtonGrid::PrintMove(int32_t frame, int32_t total, int32_t kind, int32_t deltaX, int32_t deltaY) {
  const int32_t t = std::max(1, total);
  const int32_t percent =
      (kind % 2 == 0) ? 100 : std::clamp(static_cast<int32_t>(int64_t{frame} * 100 / t), 0, 100);
  const int32_t ox = static_cast<int32_t>(int64_t{t - frame} * deltaX / t);
  const int32_t oy = static_cast<int32_t>(int64_t{t - frame} * deltaY / t);
  const int32_t family = kind / 2;
  const int32_t page = std::clamp(currentPage, 0, lastPage);
  // Kinds 12 to 23 go to PrintAppear, two for each appear kind; they use neither the offset nor
  // the fade.
  if (family >= 6 && family <= 11) {
    PrintAppear(frame, total, family - 6);
    return;
  }
  if (family == 0) {
    if (percent < 1) return;
    for (int32_t i = 0; i < buttonsPerPage; ++i) {
      CCommonButton* button = Button(page, i);
      if (button && button->exists) button->PrintAt(percent, ox, oy);
    }
    return;
  }
  if (family == 1 || family == 2) {
    if (percent < 1) return;
    const int32_t n = std::max(1, buttonsPerPage);
    for (int32_t k = 0; k < buttonsPerPage; ++k) {
      CCommonButton* button = Button(page, k);
      if (!button || !button->exists) continue;
      // Each button's offset is turned by its share of a full circle, so the buttons close in from
      // different sides. With 4 buttons and an offset of (60, 0), the directions before rounding
      // are (60, 0), (0, 60), (-60, 0) and (0, -60). Family 2 adds one more full turn over the
      // whole movement, which makes the paths spiral.
      double theta = 6.28318 * k / n;
      if (family == 2) theta += 6.28318 * frame / t;
      const double x = ox * std::cos(theta) - oy * std::sin(theta);
      const double y = ox * std::sin(theta) + oy * std::cos(theta);
      button->PrintAt(percent, static_cast<int32_t>(x + 0.5), static_cast<int32_t>(y + 0.5));
    }
    return;
  }
  if (family >= 3 && family <= 5) {
    const int32_t s = static_cast<int32_t>(int64_t{frame} * 100 / t);
    if (s < 1 || percent < 1) return;
    const int32_t sc = std::min(s, 100);
    // Family 3 grows in both directions, family 4 in height only and family 5 in width only.
    const int32_t horizontal = family == 4 ? 100 : sc;
    const int32_t vertical = family == 5 ? 100 : sc;
    for (int32_t i = 0; i < buttonsPerPage; ++i) {
      CCommonButton* button = Button(page, i);
      if (!button || !button->exists || !button->picture || button->picture->indexed) continue;
      const int32_t state = std::clamp(button->state, 0, CCommonButton::kStates - 1);
      // The counter is held at 0 to match the first frame drawn here, so the animation starts from
      // its beginning once the movement is over.
      button->animeCounter[state] = 0;
      int32_t srcX = 0;
      int32_t srcY = 0;
      button->GetFrameSource(state, 0, &srcX, &srcY);
      const int32_t hw = button->sizeX / 2;
      const int32_t hh = button->sizeY / 2;
      // Growth is measured in halves from the centre: a button 100 wide at 50 percent gets partW
      // 25, so it is 50 wide and starts 25 right of printX.
      const int32_t partW = hw * horizontal / 100;
      const int32_t partH = hh * vertical / 100;
      const int32_t w = 2 * partW;
      const int32_t h = 2 * partH;
      if (w <= 0 || h <= 0) continue;
      const int32_t x = button->printX + hw - partW;
      const int32_t y = button->printY + hh - partH;
      AddDirtyRect(x, y, w, h);
      // The source must lie inside the sheet; a cell beyond it is not drawn.
      CPicture* sheet = button->picture;
      if (srcX < 0 || srcY < 0 || srcX + button->sizeX > sheet->width || srcY + button->sizeY > sheet->height) continue;
      sheet->StretchPut(x, y, w, h, srcX, srcY, button->sizeX, button->sizeY, percent, sheet->hasMask ? 1 : 0);
    }
  }
}

// Gives the percent of a button's own appearance, or -1 before its turn; each slot starts one step
// l after the previous one. With 4 buttons l is 1111, and halfway through (h = 5000) slot 0 stands
// at 89 and slot 3 at 30. The divisor leaves room for the last slot to reach 100 before the end.
int32_t CMenuButtonGrid::AppearShare(int32_t frame, int32_t total, int32_t slot) const {
  const int32_t n = buttonsPerPage;
  if (n <= 0 || slot < 0 || slot >= n) return -1;
  const int32_t h = std::clamp(static_cast<int32_t>(int64_t{frame} * 10000 / std::max(1, total)), 0, 10000);
  const int32_t l = 10000 / (2 * n + 1);
  if (h < slot * l) return -1;
  return std::min(100, (h - slot * l) * 100 / std::max(1, 10000 - n * l));
}

bool CMenuButtonGrid::AppearsWhole(int32_t frame, int32_t total, int32_t appearKind, int32_t slot) const {
  const CCommonButton* button = Button(std::clamp(currentPage, 0, lastPage), slot);
  if (appearKind < 0 || appearKind > 5 || !button || !button->exists) return false;
  // Whole as drawn: a share just short of 100 may leave nothing of it out.
  const int32_t q = AppearShare(frame, total, slot);
  // For example, 98 percent of a button 40 high cuts 2 * 40 / 100 = 0 rows, so it already counts
  // as whole.
  return q >= 0 && AppearCut(appearKind, 100 - q, button->sizeX, button->sizeY) == 0;
}

// Where buttons overlap the lowest slot wins, and disabled buttons are found too. The right and
// bottom edges lie outside, and the sums are 64-bit so that a large position cannot wrap.
int32_t CMenuButtonGrid::SlotAt(int32_t x, int32_t y) const {
  const int32_t page = std::clamp(currentPage, 0, lastPage);
  for (int32_t i = 0; i < buttonsPerPage; ++i) {
    const CCommonButton* b = Button(page, i);
    if (b && b->exists && x >= b->printX && y >= b->printY && int64_t{x} < int64_t{b->printX} + b->sizeX &&
        int64_t{y} < int64_t{b->printY} + b->sizeY)
      return i;
  }
  return -1;
}

void CMenuButtonGrid::PrintAppear(int32_t frame, int32_t total, int32_t appearKind) {
  if (appearKind < 0 || appearKind > 5) return;
  const int32_t n = buttonsPerPage;
  const int32_t page = std::clamp(currentPage, 0, lastPage);
  for (int32_t i = 0; i < n; ++i) {
    CCommonButton* button = Button(page, i);
    if (!button || !button->exists) continue;
    const int32_t q = AppearShare(frame, total, i);
    // A button whose turn has not come is neither drawn nor listed as dirty.
    if (q < 0) continue;
    const int32_t r = 100 - q;
    const int32_t state = std::clamp(button->state, 0, CCommonButton::kStates - 1);
    button->animeCounter[state] = 0;
    int32_t srcX = 0;
    int32_t srcY = 0;
    button->GetFrameSource(state, 0, &srcX, &srcY);
    const int32_t W = button->sizeX;
    const int32_t H = button->sizeY;
    const int32_t x = button->printX;
    const int32_t y = button->printY;
    // The whole button is listed even while only part of it is drawn.
    AddDirtyRect(x, y, W, H);
    CPicture* sheet = button->picture;
    if (!sheet) continue;
    const int32_t c = AppearCut(appearKind, r, W, H);
    // Kinds 0 to 3 shift the picture against its place, while 4 and 5 move source and target
    // alike, so the picture stands still and is uncovered. With H = 40 and r = 25, kind 0 puts
    // cell rows 10 to 39 at y, and kind 4 puts rows 5 to 34 at y + 5. The size checks skip a strip
    // with nothing left to draw.
    switch (appearKind) {
      case 0:  // slides down into place, cut at the top edge
        if (H - c > 0) sheet->Put(x, y, srcX, srcY + c, W, H - c, 1);
        break;
      case 1:  // slides up into place, cut at the bottom edge
        if (H - c > 0) sheet->Put(x, y + c, srcX, srcY, W, H - c, 1);
        break;
      case 2:  // slides in from the left edge
        if (W - c > 0) sheet->Put(x, y, srcX + c, srcY, W - c, H, 1);
        break;
      case 3:  // slides in from the right edge
        if (W - c > 0) sheet->Put(x + c, y, srcX, srcY, W - c, H, 1);
        break;
      case 4:  // opens from the horizontal centre line
        if (H - 2 * c > 0) sheet->Put(x, y + c, srcX, srcY + c, W, H - 2 * c, 1);
        break;
      case 5:  // opens from the vertical centre line
        if (W - 2 * c > 0) sheet->Put(x + c, y, srcX + c, srcY, W - 2 * c, H, 1);
        break;
      default:
        break;
    }
  }
}

}  // namespace tsumugi
