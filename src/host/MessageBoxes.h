// Modal message boxes. Texts and captions arrive as code page 932 bytes and are
// converted at the backend.
#pragma once

#include <string_view>

namespace tsumugi {

enum class EMessageBoxButtons { kOk, kYesNo };
enum class EMessageBoxIcon { kNone, kError, kWarning, kInformation };
enum class EMessageBoxAnswer { kOk, kYes, kNo };

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  virtual EMessageBoxAnswer Show(std::string_view text, std::string_view caption,
                                 EMessageBoxButtons buttons = EMessageBoxButtons::kOk,
                                 EMessageBoxIcon icon = EMessageBoxIcon::kNone) = 0;
  // Makes the box of this text, caption, buttons and icon ready now, so that
  // showing it later needs no new memory for its picture and its line: the
  // out-of-memory boxes are made ready at start. A backend that draws nothing
  // has nothing to make ready.
  virtual void Prepare(std::string_view text, std::string_view caption, EMessageBoxButtons buttons,
                       EMessageBoxIcon icon) {
    (void)text, (void)caption, (void)buttons, (void)icon;
  }
};

}  // namespace tsumugi
