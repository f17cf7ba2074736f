// The saved screen: one screen-sized 32-bit picture that holds the screen as it
// was. Wipes take it as a side, effect 73 fills it every frame, effect 2 puts
// it back, and system screens save and restore through it. It exists while the
// effect manager does (effect 73 creates and frees it).
#pragma once

#include <cstdint>

namespace tsumugi {

class CPicture;

extern CPicture* SavedScreenPicture;
// Its plane, for reading; writes go through the picture.
extern const uint32_t* SavedScreenPixels;

// Screen buffer to saved screen (nothing when there is no saved screen).
void SaveScreen();
// Saved screen back into the screen buffer; marks no dirty rectangle.
void RestoreScreen();

}  // namespace tsumugi
