#include "host/sdl/SdlMessageBoxes.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "base/Cp932.h"

namespace tsumugi {

EMessageBoxAnswer CSdlMessageBoxes::Show(std::string_view text, std::string_view caption,
                                         EMessageBoxButtons buttons, EMessageBoxIcon icon) {
  std::string utf8Text = Cp932ToUtf8Lossy(text);
  std::string utf8Caption = Cp932ToUtf8Lossy(caption);

  Uint32 flags = 0;
  switch (icon) {
    case EMessageBoxIcon::kError: flags = SDL_MESSAGEBOX_ERROR; break;
    case EMessageBoxIcon::kWarning: flags = SDL_MESSAGEBOX_WARNING; break;
    case EMessageBoxIcon::kInformation: flags = SDL_MESSAGEBOX_INFORMATION; break;
    case EMessageBoxIcon::kNone: break;
  }

  const SDL_MessageBoxButtonData okButton[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
  const SDL_MessageBoxButtonData yesNoButtons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"}};
  bool yesNo = buttons == EMessageBoxButtons::kYesNo;

  SDL_MessageBoxData data{};
  data.flags = flags;
  data.title = utf8Caption.c_str();
  data.message = utf8Text.c_str();
  data.numbuttons = yesNo ? 2 : 1;
  data.buttons = yesNo ? yesNoButtons : okButton;

  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    // No display to show it on: the player still learns what happened.
    std::fprintf(stderr, "[%s] %s\n", utf8Caption.c_str(), utf8Text.c_str());
    return yesNo ? EMessageBoxAnswer::kNo : EMessageBoxAnswer::kOk;
  }
  if (!yesNo) return EMessageBoxAnswer::kOk;
  return pressed == 1 ? EMessageBoxAnswer::kYes : EMessageBoxAnswer::kNo;
}

}  // namespace tsumugi
